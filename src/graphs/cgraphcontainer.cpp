#include "cgraphcontainer.h"

#include <wx/sizer.h>

#include <algorithm>

namespace
{
constexpr int kBarHeight = 4;
constexpr int kEqualProportion = 10000;
} // namespace

cGraphContainer::cGraphContainer(wxWindow* parent, const wxColour& outline, const wxColour& fill)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel"),
      m_OutlineColour(outline), m_FillColour(fill)
{
    SetBackgroundColour(*wxWHITE);
    m_TopSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_TopSizer);
    Redirect(this, nullptr, true, false);
}

void cGraphContainer::AddView(cGraphView* view, int proportion)
{
    wxASSERT(view != 0);
    if (!m_Graphs.empty())
        m_TopSizer->AddSpacer(kBarHeight);
    m_Graphs.push_back(view);
    m_TopSizer->Add(view, proportion, wxEXPAND);
    UpdateFirstLast();
}

void cGraphContainer::RemoveView(cGraphView* view)
{
    wxASSERT(view->m_PtrChecker.IsValid());
    const int index = IndexOfView(view);
    wxASSERT(index != (-1));
    if (index == -1)
        return;
    std::vector<int> proportions;
    for (int i = 0; i < GetViewCount(); ++i)
        if (i != index)
            proportions.push_back(GetProportion(i));
    m_Graphs.erase(m_Graphs.begin() + index);
    m_TopSizer->Detach(view);
    view->Destroy();
    if (m_Graphs.size() == 1)
        proportions[0] = kEqualProportion;
    Rebuild(proportions);
}

void cGraphContainer::MoveView(cGraphView* view, int delta)
{
    wxASSERT(view->m_PtrChecker.IsValid());
    const int index = IndexOfView(view);
    wxASSERT(index != (-1));
    if (index == -1)
        return;
    delta = std::clamp(index + delta, 0, GetViewCount() - 1) - index;
    if (delta == 0)
        return;
    std::vector<int> proportions;
    for (int i = 0; i < GetViewCount(); ++i)
        proportions.push_back(GetProportion(i));
    std::rotate(m_Graphs.begin() + std::min(index, index + delta),
                m_Graphs.begin() + (delta < 0 ? index : index + 1),
                m_Graphs.begin() + std::max(index, index + delta) + 1);
    std::rotate(proportions.begin() + std::min(index, index + delta),
                proportions.begin() + (delta < 0 ? index : index + 1),
                proportions.begin() + std::max(index, index + delta) + 1);
    Rebuild(proportions);
}

void cGraphContainer::EqualizeHeights()
{
    for (int i = 0; i < GetViewCount(); ++i)
        SetProportion(i, kEqualProportion);
    Layout();
    Refresh();
}

int cGraphContainer::GetProportion(int index) const
{
    wxASSERT(GetViewCount() > index);
    const wxSizerItem* item = m_TopSizer->GetItem(m_Graphs[index]);
    wxASSERT(item != 0);
    return item != nullptr ? item->GetProportion() : kEqualProportion;
}

void cGraphContainer::SetProportion(int index, int proportion)
{
    wxASSERT(GetViewCount() > index);
    wxSizerItem* item = m_TopSizer->GetItem(m_Graphs[index]);
    wxASSERT(item != 0);
    if (item != nullptr)
        item->SetProportion(proportion);
}

int cGraphContainer::IndexOfView(const cGraphView* view) const
{
    const auto it = std::find(m_Graphs.begin(), m_Graphs.end(), view);
    return it == m_Graphs.end() ? -1 : static_cast<int>(it - m_Graphs.begin());
}

void cGraphContainer::Rebuild(const std::vector<int>& proportions)
{
    m_TopSizer->Clear(false);
    for (std::size_t i = 0; i < m_Graphs.size(); ++i)
    {
        if (i > 0)
            m_TopSizer->AddSpacer(kBarHeight);
        m_TopSizer->Add(m_Graphs[i], proportions[i], wxEXPAND);
    }
    UpdateFirstLast();
    Layout();
    Refresh();
}

void cGraphContainer::UpdateFirstLast()
{
    const int count = GetViewCount();
    for (int i = 0; i < count; ++i)
        m_Graphs[i]->SetFirstLast(i == 0, i == count - 1);
}
