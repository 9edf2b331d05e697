#pragma once

// An assistant's answer: paragraphs, headings, lists, tables, quotes, code,
// charts and rules. Everything that is text goes into one text document,
// built with QTextCursor from the parsed blocks and shown by one text view;
// only a chart is a view of its own, between the text before and after it.
// A new text rebuilds the document from the first block that changed, so a
// streamed answer that grows at its end costs its last block.

#include "Common/Environment.h"
#include "WenloKit/Drafts/Markdown.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class QVBoxLayout;

namespace wenlo {

class RichTextView;

class MarkdownReply : public QWidget
{
    Q_OBJECT
public:
    // Charts run their metrics through `env.app`; links open through
    // `env.links` when it is set, and are always reported by linkActivated.
    explicit MarkdownReply(const Environment &env = {}, QWidget *parent = nullptr);

    // Parses the whole answer and shows it. True when the reply's height at
    // its current width changed (the caller lays out again only then); always
    // true while it is not on screen.
    bool setMarkdown(const QString &markdown);
    // The same from blocks already parsed.
    bool setBlocks(const QList<MarkdownBlock> &blocks);
    const QString &markdown() const { return m_markdown; }
    const QList<MarkdownBlock> &blocks() const { return m_blocks; }

    // The view that shows block `index`: a text view, or the chart's own view.
    QWidget *blockView(qsizetype index) const;
    // What block `index` shows as plain text; empty for a chart.
    QString blockText(qsizetype index) const;
    // The text views, in order: one, unless charts stand between texts.
    QList<RichTextView *> textViews() const;

    // The clock that chart periods default to (tests stand it still).
    void setClock(const Clock &clock) { m_clock = &clock; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void linkActivated(const QUrl &url);
    void heightChanged();

private:
    struct Segment {
        QWidget *view = nullptr;
        qsizetype first = 0;
        qsizetype count = 0;
        bool chart = false;
    };
    // Shows `blocks`, keeping what stands before block `from`.
    void render(const QList<MarkdownBlock> &blocks, qsizetype from);
    QWidget *makeChart(const ChartSpec &spec);
    void linkClicked(const QUrl &url);

    Environment m_env;
    const Clock *m_clock = &Clock::system();
    QVBoxLayout *m_layout = nullptr;
    QString m_markdown;
    QList<MarkdownBlock> m_blocks;
    QList<Segment> m_segments;
};

} // namespace wenlo
