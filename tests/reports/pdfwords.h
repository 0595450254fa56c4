#pragma once
// The words of a PDF file with their places, as pdftotext reads them back, in twips from the
// paper's top-left corner: what a reader of the printed sheet sees, and where.

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace pdfwords {

struct Word {
    int page = 0;  // 0-based
    QString text;
    QRectF box;  // twips
    QPointF centre() const { return box.center(); }
};

inline QString unescape(QString t)
{
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&apos;"), QLatin1String("'"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

// Every word of every page; empty (with the reason in *error) when pdftotext fails.
inline std::vector<Word> read(const QString& path, QString* error = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftotext failed: ") +
                     QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        // Points to twips.
        const double x0 = m.captured(1).toDouble() * 20, y0 = m.captured(2).toDouble() * 20;
        const double x1 = m.captured(3).toDouble() * 20, y1 = m.captured(4).toDouble() * 20;
        words.push_back({page, unescape(m.captured(5)), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return words;
}

// The words of a page whose centres lie in `area`, left to right, joined by single blanks.
inline QString textIn(const std::vector<Word>& words, int page, const QRectF& area)
{
    std::vector<const Word*> in;
    for (const Word& w : words)
        if (w.page == page && area.contains(w.centre()))
            in.push_back(&w);
    std::sort(in.begin(), in.end(), [](const Word* a, const Word* b) {
        return a->box.left() < b->box.left();
    });
    QStringList out;
    for (const Word* w : in)
        out << w->text;
    return out.join(u' ');
}

// The page's words in reading order, joined by single blanks.
inline QString pageText(const std::vector<Word>& words, int page)
{
    QStringList out;
    for (const Word& w : words)
        if (w.page == page)
            out << w.text;
    return out.join(u' ');
}

}  // namespace pdfwords
