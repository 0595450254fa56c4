#include "updater/wholeprogram.h"

#include <QFile>

#include <limits>

namespace veltrin {

namespace {

constexpr quint16 kRelocatable = 1, kExecutable = 2, kShared = 3, kCore = 4;
constexpr quint32 kInterpreter = 3;  // PT_INTERP
constexpr quint16 kManyHeaders = 0xffff;  // PN_XNUM: the count is kept elsewhere

// Reads the ELF fields of either class and byte order; every read is bounds-checked, and a
// read past the end gives 0 and marks the reader short.
class ElfReader {
public:
    explicit ElfReader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool isElf() const
    {
        return m_bytes.size() >= 16 && m_bytes.startsWith("\x7f" "ELF") && (cls() == 1 || cls() == 2) &&
               (order() == 1 || order() == 2) && m_bytes[6] == 1;
    }
    unsigned char cls() const { return static_cast<unsigned char>(m_bytes[4]); }
    unsigned char order() const { return static_cast<unsigned char>(m_bytes[5]); }
    bool wide() const { return cls() == 2; }
    quint64 size() const { return static_cast<quint64>(m_bytes.size()); }

    quint64 read(quint64 at, int width)
    {
        if (at > size() || size() - at < static_cast<quint64>(width)) {
            m_short = true;
            return 0;
        }
        quint64 v = 0;
        for (int i = 0; i < width; ++i) {
            const int byte = order() == 1 ? width - 1 - i : i;
            v = (v << 8) | static_cast<unsigned char>(m_bytes[static_cast<qsizetype>(at + byte)]);
        }
        return v;
    }
    // A field that is 4 bytes wide in 32-bit files and 8 in 64-bit ones.
    quint64 word(quint64 at32, quint64 at64) { return wide() ? read(at64, 8) : read(at32, 4); }
    bool cutShort() const { return m_short; }

private:
    const QByteArray& m_bytes;
    bool m_short = false;
};

// Whether count entries of entrySize bytes from offset fit in a file of size bytes.
bool fits(quint64 offset, quint64 count, quint64 entrySize, quint64 size)
{
    if (offset > size)
        return false;
    if (entrySize != 0 && count > (std::numeric_limits<quint64>::max() / entrySize))
        return false;
    return count * entrySize <= size - offset;
}

struct Kind {
    unsigned char cls = 0, order = 0;
    quint16 machine = 0;
};

const Kind& ownKind()
{
    static const Kind own = [] {
        Kind k;
        QFile self(QStringLiteral("/proc/self/exe"));
        if (!self.open(QIODevice::ReadOnly))
            return k;
        const QByteArray header = self.read(64);
        ElfReader r(header);
        if (r.isElf()) {
            k.cls = r.cls();
            k.order = r.order();
            k.machine = static_cast<quint16>(r.read(18, 2));
        }
        return k;
    }();
    return own;
}

}  // namespace

QString programFault(const QByteArray& bytes)
{
    ElfReader r(bytes);
    if (!r.isElf())
        return QStringLiteral("not a program");
    const Kind& own = ownKind();
    const auto type = static_cast<quint16>(r.read(16, 2));
    const auto machine = static_cast<quint16>(r.read(18, 2));
    if (r.cls() != own.cls || r.order() != own.order || machine != own.machine)
        return QStringLiteral("a program for another machine");
    switch (type) {
    case kExecutable:
    case kShared:
        break;
    case kRelocatable:
        return QStringLiteral("an object file, not a program");
    case kCore:
        return QStringLiteral("a core dump, not a program");
    default:
        return QStringLiteral("not a program");
    }

    const quint64 headerSize = r.wide() ? 64 : 52;
    const quint64 phoff = r.word(28, 32);
    const quint64 shoff = r.word(32, 40);
    const quint64 phentsize = r.read(r.wide() ? 54 : 42, 2);
    const quint64 phnum = r.read(r.wide() ? 56 : 44, 2);
    const quint64 shentsize = r.read(r.wide() ? 58 : 46, 2);
    const quint64 shnum = r.read(r.wide() ? 60 : 48, 2);
    if (r.cutShort() || r.size() < headerSize)
        return QStringLiteral("cut short in its header");
    const quint64 phdrSize = r.wide() ? 56 : 32;
    if (phnum == 0 || phnum == kManyHeaders || phentsize != phdrSize)
        return QStringLiteral("a damaged program (its program headers)");
    if (!fits(phoff, phnum, phentsize, r.size()))
        return QStringLiteral("cut short before the end of its program headers");

    bool interpreter = false;
    for (quint64 i = 0; i < phnum; ++i) {
        const quint64 at = phoff + i * phentsize;
        const auto ptype = static_cast<quint32>(r.read(at, 4));
        const quint64 offset = r.word(at + 4, at + 8);
        const quint64 fileSize = r.word(at + 16, at + 32);
        if (!fits(offset, 1, fileSize, r.size()))
            return QStringLiteral("cut short before the end of its segments");
        interpreter = interpreter || ptype == kInterpreter;
    }

    // A library has no interpreter of its own, and neither has a program that cannot be
    // started the way Zararo is.
    if (!interpreter)
        return type == kShared ? QStringLiteral("a library, not a program") : QStringLiteral("a program without an interpreter");

    // A file cut off after its last segment still starts, but it is not the build that was
    // made: the section headers come last.
    const quint64 shdrSize = r.wide() ? 64 : 40;
    if (shoff == 0)
        return shnum == 0 ? QString() : QStringLiteral("a damaged program (its section headers)");
    if (shentsize != shdrSize)
        return QStringLiteral("a damaged program (its section headers)");
    // With very many sections the count is kept in the first section header.
    if (!fits(shoff, shnum == 0 ? 1 : shnum, shentsize, r.size()))
        return QStringLiteral("cut short before the end of its section headers");
    return QString();
}

}  // namespace veltrin
