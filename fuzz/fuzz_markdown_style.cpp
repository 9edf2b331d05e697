// The inline styler on any text: no crash, ranges inside the text, link
// addresses read without trouble, and on short texts the same spans as the
// patterns give.

#include "FuzzInput.h"
#include "MarkdownOracle.h"

#include "WenloKit/Drafts/MarkdownStyle.h"

using namespace wenlo;
using namespace wenlo::MarkdownStyler;

namespace {

QString describe(const QList<Span> &spans)
{
    QString text;
    for (const Span &span : spans) {
        text += QString::number(int(span.style.styleCase())) + u' ' + QString::number(span.range.offset) + u'+'
            + QString::number(span.range.length);
        if (span.element)
            text += u'@' + QString::number(span.element->offset) + u'+' + QString::number(span.element->length);
        text += u'\n';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    const QList<Span> spans = MarkdownStyler::spans(text);
    const auto inside = [&text](const Range &r) { return r.offset >= 0 && r.length >= 0 && r.end() <= text.size(); };
    for (const Span &span : spans) {
        if (!inside(span.range) || (span.element && !inside(*span.element)))
            fuzz::fail("range outside the text");
        if (span.style == Style::syntax() && !(span.element && MarkdownStyler::touches(span.range, *span.element)))
            fuzz::fail("syntax outside its construct");
        // A link's address may still fail to read as a URL ("htt,p://x").
        if (span.style == Style::link())
            (void)MarkdownStyler::linkURL(*span.element, text);
    }
    // Any range at all reads without trouble.
    if (size >= 3) {
        const Range any { qsizetype(data[1]) - 8, qsizetype(data[2]) - 8 };
        (void)MarkdownStyler::linkURL(any, text);
    }
    if (text.size() <= fuzz::oracleLimit) {
        const QList<Span> expected = oracle::styleSpans(text);
        if (spans != expected)
            fuzz::fail("spans differ from the patterns", describe(spans) + QStringLiteral("--\n") + describe(expected));
    }
    return 0;
}
