#pragma once

// The blocks of a Markdown text: a small line-based reader with a grammar of
// its own (no nesting, no indented code, no setext headings, no HTML). Inline
// markup stays in the texts for the renderer.

#include "WenloKit/Drafts/ChartSpec.h"
#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/Hashing.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <variant>

namespace wenlo {

class MarkdownBlock
{
public:
    // A paragraph run: its lines joined by "\n", line breaks trimmed at both
    // ends; blank lines between paragraphs stay in it.
    struct Text
    {
        QString text;
        bool operator==(const Text &) const = default;
    };
    struct Heading
    {
        int level = 1;
        QString text;
        bool operator==(const Heading &) const = default;
    };
    struct List
    {
        bool ordered = false;
        int start = 1;
        QStringList items;
        bool operator==(const List &) const = default;
    };
    // Every row has as many cells as the header.
    struct Table
    {
        QStringList header;
        QList<QStringList> rows;
        bool operator==(const Table &) const = default;
    };
    struct Rule
    {
        bool operator==(const Rule &) const = default;
    };
    struct Quote
    {
        QString text;
        bool operator==(const Quote &) const = default;
    };
    struct Code
    {
        QString text;
        bool operator==(const Code &) const = default;
    };
    struct Chart
    {
        ChartSpec spec;
        bool operator==(const Chart &) const = default;
    };
    // A chart block that failed to read, with the message shown in its place.
    struct InvalidChart
    {
        QString message;
        bool operator==(const InvalidChart &) const = default;
    };

    enum class Case { text, heading, list, table, rule, quote, code, chart, invalidChart };

    static MarkdownBlock text(QString text) { return MarkdownBlock(Text { std::move(text) }); }
    static MarkdownBlock heading(int level, QString text) { return MarkdownBlock(Heading { level, std::move(text) }); }
    static MarkdownBlock list(bool ordered, int start, QStringList items)
    {
        return MarkdownBlock(List { ordered, start, std::move(items) });
    }
    static MarkdownBlock table(QStringList header, QList<QStringList> rows)
    {
        return MarkdownBlock(Table { std::move(header), std::move(rows) });
    }
    static MarkdownBlock rule() { return MarkdownBlock(Rule {}); }
    static MarkdownBlock quote(QString text) { return MarkdownBlock(Quote { std::move(text) }); }
    static MarkdownBlock code(QString text) { return MarkdownBlock(Code { std::move(text) }); }
    static MarkdownBlock chart(ChartSpec spec) { return MarkdownBlock(Chart { std::move(spec) }); }
    static MarkdownBlock invalidChart(QString message) { return MarkdownBlock(InvalidChart { std::move(message) }); }

    Case blockCase() const { return Case(m_value.index()); }
    bool isText() const { return blockCase() == Case::text; }
    bool isHeading() const { return blockCase() == Case::heading; }
    bool isList() const { return blockCase() == Case::list; }
    bool isTable() const { return blockCase() == Case::table; }
    bool isRule() const { return blockCase() == Case::rule; }
    bool isQuote() const { return blockCase() == Case::quote; }
    bool isCode() const { return blockCase() == Case::code; }
    bool isChart() const { return blockCase() == Case::chart; }
    bool isInvalidChart() const { return blockCase() == Case::invalidChart; }

    // The payload when the block is of that case, else null.
    const QString *asText() const;
    const Heading *asHeading() const { return std::get_if<Heading>(&m_value); }
    const List *asList() const { return std::get_if<List>(&m_value); }
    const Table *asTable() const { return std::get_if<Table>(&m_value); }
    const QString *asQuote() const;
    const QString *asCode() const;
    const ChartSpec *asChart() const;
    const QString *asInvalidChart() const;

    // The blocks of a Markdown text in their order. Never fails: what no
    // rule takes is paragraph text. Chart blocks default their period to the
    // clock's current months.
    static QList<MarkdownBlock> parse(QStringView markdown, const Clock &clock = Clock::system());

    // The cell texts of one table line (at least one cell).
    static QStringList tableCells(QStringView line);

    bool operator==(const MarkdownBlock &) const = default;
    friend size_t qHash(const MarkdownBlock &block, size_t seed = 0) { return block.hash(seed); }

private:
    using Storage = std::variant<Text, Heading, List, Table, Rule, Quote, Code, Chart, InvalidChart>;
    explicit MarkdownBlock(Storage value)
        : m_value(std::move(value))
    { }

    size_t hash(size_t seed) const;

    Storage m_value;
};

// For test failures and logs: the case and its values on one line.
QDebug operator<<(QDebug debug, const MarkdownBlock &block);

} // namespace wenlo
