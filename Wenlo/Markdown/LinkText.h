#pragma once

// One piece of inline Markdown (a paragraph, a heading, a list item, a quote,
// a cell) as styled text whose links are clickable. Block markers stay as
// written. A click reports the link; the caller decides what opens it.

#include "Markdown/RichTextView.h"
#include "Common/Brand.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace wenlo {

class LinkText : public RichTextView
{
    Q_OBJECT
public:
    explicit LinkText(QWidget *parent = nullptr);

    // The font the text starts from and its paragraph layout. The colour is
    // the palette's, at `level`, taken again when the appearance changes.
    void setBaseFormat(const QTextCharFormat &format, const QTextBlockFormat &block = {},
        Foreground level = Foreground::primary);
    void setMarkdown(const QString &markdown);
    const QString &markdown() const { return m_markdown; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();

    QString m_markdown;
    QTextCharFormat m_base;
    QTextBlockFormat m_block;
    Foreground m_level = Foreground::primary;
};

} // namespace wenlo
