#pragma once

// A Markdown string as finished, read-only rich text: markup removed, list
// bullets drawn as "•", lines of a list item hanging under its text, links
// clickable. The text can be selected and copied.

#include "Markdown/RichTextView.h"

#include <QString>

namespace wenlo {

class LinkOpener;

class MarkdownText : public RichTextView
{
    Q_OBJECT
public:
    // Links open through `links` when given, and are always reported.
    explicit MarkdownText(LinkOpener *links = nullptr, QWidget *parent = nullptr);

    // Renders again only when the text differs, so a selection survives.
    void setMarkdown(const QString &markdown);
    const QString &markdown() const { return m_shown; }

    // The rendered text of `markdown` into `document`, which is cleared.
    static void render(QTextDocument &document, const QString &markdown, const QPalette &palette);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    LinkOpener *m_links;
    QString m_shown;
};

} // namespace wenlo
