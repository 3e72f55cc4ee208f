#pragma once

#include "ui/cpane.h"

class wxListView;

// Each loaded lap's player, car, times, simulator version, aids and set-up side by side: one row
// per property, one column per lap in the lap manager's order.
class cProperties : public cPane
{
public:
    explicit cProperties(wxWindow* parent);
    ~cProperties() override;

    void UpdatePane() override;

    wxListView* GetList() const { return m_List; }

protected:
    wxSize DoGetBestSize() const override;

private:
    wxListView* m_List;
    // Of "Wg" in the normal GUI font.
    int m_TextHeight = 0;
};
