// The upload module's bytes, taken into the executable as they were built; none in a build
// that installs the module as a file beside the program.

#include "filetools/uploadloader.h"

#ifdef ZARARO_UPLOAD_MODULE_BESIDE

QByteArrayView Embedded_Upload_Module() { return {}; }

#else

// "%progbits" rather than "@progbits": "@" starts a comment in some assemblers' syntax.
asm(".section .rodata.zararo_upload_module,\"a\",%progbits\n"
    ".balign 64\n"
    ".hidden zararo_upload_module_begin\n"
    "zararo_upload_module_begin:\n"
    ".incbin \"" ZARARO_UPLOAD_MODULE "\"\n"
    ".hidden zararo_upload_module_end\n"
    "zararo_upload_module_end:\n"
    ".previous\n");

extern "C" const char zararo_upload_module_begin[];
extern "C" const char zararo_upload_module_end[];

QByteArrayView Embedded_Upload_Module()
{
    return QByteArrayView(zararo_upload_module_begin, zararo_upload_module_end - zararo_upload_module_begin);
}

#endif
