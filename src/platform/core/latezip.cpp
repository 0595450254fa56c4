#include "platform/core/latezip.h"

#include "platform/core/latelibrary.h"

namespace latezip {
namespace {

void resolve(Late_Library& library, Functions& table)
{
#define LATEZIP_TAKE(name) library.take(table.name, #name);
    LATEZIP_FUNCTIONS(LATEZIP_TAKE)
#undef LATEZIP_TAKE
}

Late_Table<Functions>& table()
{
    static Late_Table<Functions> zip(ZARARO_LIBZIP_SONAME, resolve);
    return zip;
}

}  // namespace

const Functions* functions() { return table().functions(); }

QString failure() { return table().failure(); }

}  // namespace latezip
