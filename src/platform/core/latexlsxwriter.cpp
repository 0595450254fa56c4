#include "platform/core/latexlsxwriter.h"

namespace latexlsxwriter {
LATE_TABLE_DEFINE(LATEXLSXWRITER_FUNCTIONS, ZARARO_XLSXWRITER_SONAME)
}  // namespace latexlsxwriter
