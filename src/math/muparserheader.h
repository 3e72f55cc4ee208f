#pragma once

// The library is built with narrow strings; the toolkit's _UNICODE and _T must not switch its
// header to the wide ones that the library does not have.
#pragma push_macro("_UNICODE")
#pragma push_macro("_T")
#undef _UNICODE
#undef _T
#include <muParser.h>
#pragma pop_macro("_T")
#pragma pop_macro("_UNICODE")
