#pragma once

// Styled ranges of a Markdown text shown in place: the characters stay, and
// headings, quotes, list lines, code, bold, italic and links are marked, with
// their punctuation marked as syntax. Ranges count UTF-16 code units, so
// they apply directly to a QString or a QTextDocument.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace wenlo::MarkdownStyler {

struct Range
{
    qsizetype offset = 0;
    qsizetype length = 0;

    qsizetype end() const { return offset + length; }
    bool operator==(const Range &) const = default;
};

class Style
{
public:
    struct Heading
    {
        int level = 1;
        bool operator==(const Heading &) const = default;
    };
    struct Bold
    {
        bool operator==(const Bold &) const = default;
    };
    struct Italic
    {
        bool operator==(const Italic &) const = default;
    };
    struct Code
    {
        bool operator==(const Code &) const = default;
    };
    struct Link
    {
        bool operator==(const Link &) const = default;
    };
    struct Quote
    {
        bool operator==(const Quote &) const = default;
    };
    struct Syntax
    {
        bool operator==(const Syntax &) const = default;
    };
    struct ListMarker
    {
        bool operator==(const ListMarker &) const = default;
    };
    struct ListItem
    {
        bool operator==(const ListItem &) const = default;
    };

    enum class Case { heading, bold, italic, code, link, quote, syntax, listMarker, listItem };

    // A whole heading line, of level 1 to 6.
    static Style heading(int level) { return Style(Heading { level }); }
    // The whole construct, markers included.
    static Style bold() { return Style(Bold {}); }
    static Style italic() { return Style(Italic {}); }
    static Style code() { return Style(Code {}); }
    // The visible text of a link, between the brackets.
    static Style link() { return Style(Link {}); }
    // A whole quote line.
    static Style quote() { return Style(Quote {}); }
    // Punctuation the editor may hide.
    static Style syntax() { return Style(Syntax {}); }
    // The bullet or number of a list line.
    static Style listMarker() { return Style(ListMarker {}); }
    // A whole list line.
    static Style listItem() { return Style(ListItem {}); }

    Case styleCase() const { return Case(m_value.index()); }
    // The level of a heading; none for every other style.
    std::optional<int> headingLevel() const;

    bool operator==(const Style &) const = default;

private:
    using Storage = std::variant<Heading, Bold, Italic, Code, Link, Quote, Syntax, ListMarker, ListItem>;
    explicit Style(Storage value)
        : m_value(value)
    { }

    Storage m_value;
};

struct Span
{
    Range range;
    Style style = Style::syntax();
    // The construct the span belongs to: for syntax spans the heading or quote
    // line or the whole code, bold, italic or link construct; for list items
    // the line's prefix through the marker and its blanks; for links the whole
    // link. None for every other span.
    std::optional<Range> element;

    bool operator==(const Span &) const = default;
};

// The spans of a whole text: the line spans in line order, then the code,
// bold, italic and link spans, each family in text order. Apply them in this
// order; for the same attribute a later span wins. Linear in the text.
QList<Span> spans(QStringView text);

// The address of the link whose whole construct is `element`, exactly as
// written, when it reads as a URL (absolute or relative); none for an empty
// or malformed address or a range outside the text. Nothing is opened here.
std::optional<QString> linkURL(Range element, QStringView text);

// The ranges overlap or meet (an empty range at either end of the other
// touches it).
bool touches(Range a, Range b);

} // namespace wenlo::MarkdownStyler
