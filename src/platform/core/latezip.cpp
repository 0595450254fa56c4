#include "platform/core/latezip.h"

namespace latezip {
LATE_TABLE_DEFINE(LATEZIP_FUNCTIONS, ZARARO_LIBZIP_SONAME)
}  // namespace latezip
