// trackscope-export: lap files as CSV or key-value facts, track paths as edge points.

#include "cexporttool.h"

int main(int argc, char** argv)
{
    return cExportTool().Run(argc, argv);
}
