// Page text and title from any HTML: no crash, the text never grows beyond
// what the page holds, and on short ASCII pages the scanner agrees with the
// patterns that define it.

#include "FuzzInput.h"
#include "WebsiteOracle.h"

using namespace wenlo;

namespace {

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = fuzz::textOf(data, size);
    const QString text = WebsiteReader::text(html);
    const QString title = WebsiteReader::title(html);
    // Only "- " for "<li>" can make the text longer than the page.
    if (text.size() > html.size() * 2 + 2)
        fuzz::fail("the text grew", html);
    // Case folding beyond ASCII (the patterns match "ſ" for "s") is the one
    // known difference, so the comparison keeps to ASCII.
    if (html.size() <= fuzz::oracleLimit && isAscii(html)) {
        if (text != oracle::websiteText(html))
            fuzz::fail("text differs from the patterns", html);
        if (title != oracle::websiteTitle(html))
            fuzz::fail("title differs from the patterns", html);
    }
    return 0;
}
