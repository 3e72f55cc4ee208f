#pragma once

#include <wx/pen.h>

// The pens every graph draws its grid with. They are made on first use, once the library can
// make pens, and shared by all graphs and rulers.

// Ordinary grid lines.
const wxPen& GetLightGridPen();
// The zero line of a channel that has one, or of a difference.
const wxPen& GetDarkGridPen();
