#pragma once

// An assistant's answer as a column of blocks: paragraphs, headings, lists,
// tables, quotes, code, charts and rules. Blocks are identified by position:
// a new text only rebuilds the blocks whose content changed, so a streamed
// answer that grows at its end costs the last block, not the whole reply.

#include "Shell/Environment.h"
#include "WenloKit/Drafts/Markdown.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class QVBoxLayout;

namespace wenlo {

class MarkdownReply : public QWidget
{
    Q_OBJECT
public:
    // Charts run their metrics through `env.app`; links open through
    // `env.links` when it is set, and are always reported by linkActivated.
    explicit MarkdownReply(const Environment &env = {}, QWidget *parent = nullptr);

    // Parses the whole answer and shows it. True when the reply's height at
    // its current width changed (the caller lays out again only then).
    bool setMarkdown(const QString &markdown);
    // The same from blocks already parsed.
    bool setBlocks(const QList<MarkdownBlock> &blocks);
    const QString &markdown() const { return m_markdown; }
    const QList<MarkdownBlock> &blocks() const { return m_blocks; }
    // The view of block `index`, in document order.
    QWidget *blockView(qsizetype index) const;

    // The clock that chart periods default to (tests stand it still).
    void setClock(const Clock &clock) { m_clock = &clock; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void linkActivated(const QUrl &url);
    void heightChanged();

private:
    QWidget *makeView(const MarkdownBlock &block);
    // Shows `block` in `view` when the view can take it in place.
    bool updateView(QWidget *view, const MarkdownBlock &block);
    void linkClicked(const QUrl &url);

    Environment m_env;
    const Clock *m_clock = &Clock::system();
    QVBoxLayout *m_layout = nullptr;
    QString m_markdown;
    QList<MarkdownBlock> m_blocks;
    QList<QWidget *> m_views;
};

} // namespace wenlo
