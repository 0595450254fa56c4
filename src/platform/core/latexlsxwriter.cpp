#include "platform/core/latexlsxwriter.h"

#include "platform/core/latelibrary.h"

namespace latexlsxwriter {
namespace {

void resolve(Late_Library& library, Functions& table)
{
#define LATEXLSXWRITER_TAKE(name) library.take(table.name, #name);
    LATEXLSXWRITER_FUNCTIONS(LATEXLSXWRITER_TAKE)
#undef LATEXLSXWRITER_TAKE
}

Late_Table<Functions>& table()
{
    static Late_Table<Functions> xlsxwriter(ZARARO_XLSXWRITER_SONAME, resolve);
    return xlsxwriter;
}

}  // namespace

const Functions* functions() { return table().functions(); }

QString failure() { return table().failure(); }

}  // namespace latexlsxwriter
