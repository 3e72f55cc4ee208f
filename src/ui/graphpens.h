#pragma once

#include <wx/pen.h>

// The pens every graph draws its grid with. They are made on first use, once the library can
// make pens, and shared by all graphs and rulers.

// Ordinary grid lines.
const wxPen& GetLightGridPen();
// The zero line of a channel that has one, or of a difference.
const wxPen& GetDarkGridPen();

// The legend's header rule, gauge frames and the frame of the row under the mouse.
const wxPen& GetLegendPen();

// The track map's line: the stretch inside the track selection (and the start marker), and the
// rest of the lap.
const wxPen& GetMapSelectedPen();
const wxPen& GetMapUnselectedPen();
