#include "Markdown/MarkdownReply.h"

#include "Markdown/ChartBlock.h"
#include "Markdown/LinkText.h"
#include "Markdown/MarkdownStyling.h"
#include "Markdown/MarkdownTable.h"
#include "Platform/LinkOpener.h"
#include "Shell/AppText.h"
#include "Shell/Brand.h"
#include "Shell/Symbols.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextTable>
#include <QVBoxLayout>

namespace wenlo {

namespace {

QTextBlockFormat spacedLines()
{
    QTextBlockFormat format;
    format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    return format;
}

QTextCharFormat inheritedFormat(const QWidget &widget, std::optional<QColor> color = {})
{
    QTextCharFormat format;
    format.setFont(widget.font(), QTextCharFormat::FontPropertiesAll);
    if (color)
        format.setForeground(*color);
    return format;
}

// A paragraph run, selectable, lines 4 apart.
class TextBlockView final : public LinkText
{
public:
    explicit TextBlockView(QWidget *parent) : LinkText(parent) { setObjectName(QStringLiteral("markdownText")); }
    void show(const QString &text)
    {
        setBaseFormat(inheritedFormat(*this), spacedLines());
        setMarkdown(text);
    }
};

class HeadingView final : public LinkText
{
public:
    explicit HeadingView(QWidget *parent) : LinkText(parent)
    {
        setObjectName(QStringLiteral("markdownHeading"));
        setSelectable(false);
        setViewportMargins(0, 4, 0, 0);
    }
    void show(const MarkdownBlock::Heading &heading)
    {
        QTextCharFormat format;
        QFont font(textFamily());
        font.setPixelSize(heading.level < 3 ? 20 : 17);
        font.setWeight(QFont::DemiBold);
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        setBaseFormat(format);
        setMarkdown(heading.text);
    }
};

// One flat list: a column of markers, right-aligned so numbers line up on
// their dots, beside the items.
class ListBlockView final : public RichTextView
{
public:
    explicit ListBlockView(QWidget *parent) : RichTextView(parent) { setObjectName(QStringLiteral("markdownList")); }
    void show(const MarkdownBlock::List &list)
    {
        if (list == m_list && !document()->isEmpty())
            return;
        m_list = list;
        render();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        RichTextView::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            render();
    }

private:
    void render()
    {
        QTextDocument *doc = document();
        doc->clear();
        if (m_list.items.isEmpty())
            return;
        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setMargin(0);
        const int markerWidth = m_list.ordered ? 18 : 10;
        format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, markerWidth + 8),
            QTextLength(QTextLength::PercentageLength, 100)});
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        QTextCursor cursor(doc);
        QTextTable *table = cursor.insertTable(int(m_list.items.size()), 2, format);
        QTextCharFormat marker = inheritedFormat(*this, foreground(Foreground::secondary, palette()));
        const QTextCharFormat text = inheritedFormat(*this, palette().color(QPalette::Text));
        for (qsizetype i = 0; i < m_list.items.size(); ++i) {
            const int bottom = i + 1 < m_list.items.size() ? 5 : 0;
            QTextTableCell markerCell = table->cellAt(int(i), 0);
            QTextTableCellFormat cellFormat = markerCell.format().toTableCellFormat();
            cellFormat.setRightPadding(8);
            cellFormat.setBottomPadding(bottom);
            markerCell.setFormat(cellFormat);
            QTextCursor at = markerCell.firstCursorPosition();
            QTextBlockFormat right = spacedLines();
            right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            at.setBlockFormat(right);
            at.insertText(m_list.ordered ? QString::number(m_list.start + i) + u'.' : QStringLiteral(u"•"), marker);

            QTextTableCell itemCell = table->cellAt(int(i), 1);
            QTextTableCellFormat itemFormat = itemCell.format().toTableCellFormat();
            itemFormat.setBottomPadding(bottom);
            itemCell.setFormat(itemFormat);
            QTextCursor item = itemCell.firstCursorPosition();
            item.setBlockFormat(spacedLines());
            insertMarkdown(item, m_list.items.at(i), text, palette());
        }
        collapseBlocksAroundTables(*doc);
        updateGeometry();
    }

    MarkdownBlock::List m_list;
};

// Quoted lines in the secondary colour, a bar on the leading side.
class QuoteBlockView final : public QWidget
{
public:
    explicit QuoteBlockView(QWidget *parent) : QWidget(parent), m_text(new LinkText(this))
    {
        setObjectName(QStringLiteral("markdownQuote"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 0, 0, 0);
        layout->addWidget(m_text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void show(const QString &text)
    {
        m_text->setBaseFormat(inheritedFormat(*this), spacedLines(), Foreground::secondary);
        m_text->setMarkdown(text);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_text->heightForWidth(width - 12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, 0, 3, height()), 1.5, 1.5);
        painter.fillPath(bar, foreground(Foreground::tertiary, palette()));
    }

private:
    LinkText *m_text;
};

// Verbatim code on a card; long lines scroll sideways.
class CodeBlockView final : public QWidget
{
public:
    explicit CodeBlockView(QWidget *parent) : QWidget(parent), m_text(new RichTextView(this))
    {
        setObjectName(QStringLiteral("markdownCode"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_text);
        m_text->setWrapping(false);
        m_text->document()->setDocumentMargin(10);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void show(const QString &code)
    {
        if (code == m_code && !m_text->document()->isEmpty())
            return;
        m_code = code;
        render();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_text->heightForWidth(width - 2) + 2; }

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            render();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), 8, palette());
    }

private:
    void render()
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(textStyleSize(TextStyle::callout));
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        format.setForeground(palette().color(QPalette::Text));
        QTextDocument *doc = m_text->document();
        doc->clear();
        QTextCursor cursor(doc);
        // Plain characters: nothing in the code is read as markup.
        cursor.insertText(m_code, format);
        m_text->showStart();
        updateGeometry();
    }

    RichTextView *m_text;
    QString m_code;
};

class InvalidChartView final : public QWidget
{
public:
    explicit InvalidChartView(QWidget *parent) : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(this))
    {
        setObjectName(QStringLiteral("markdownInvalidChart"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->addWidget(m_icon, 0, Qt::AlignTop);
        layout->addWidget(m_text, 1);
        m_text->setObjectName(QStringLiteral("invalidChartText"));
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        m_text->setFont(brandFont(TextStyle::callout));
        setForeground(m_text, Foreground::secondary);
        setToneSymbol(m_icon, QStringLiteral("exclamationmark.triangle"), textStyleSize(TextStyle::callout));
    }
    void show(const QString &reason)
    {
        m_text->setText(AppText::tr("Couldn't draw this chart: its %1.").arg(reason));
    }

private:
    QLabel *m_icon;
    QLabel *m_text;
};

class RuleView final : public QWidget
{
public:
    explicit RuleView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("markdownRule"));
        setFixedHeight(9);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 4, width(), 1), foreground(Foreground::quaternary, palette()));
    }
};

} // namespace

MarkdownReply::MarkdownReply(const Environment &env, QWidget *parent)
    : QWidget(parent)
    , m_env(env)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("markdownReply"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool MarkdownReply::setMarkdown(const QString &markdown)
{
    if (markdown == m_markdown && !m_views.isEmpty())
        return false;
    m_markdown = markdown;
    return setBlocks(MarkdownBlock::parse(markdown, *m_clock));
}

bool MarkdownReply::setBlocks(const QList<MarkdownBlock> &blocks)
{
    const int before = heightForWidth(width());
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const MarkdownBlock &block = blocks.at(i);
        if (i < m_views.size()) {
            if (i < m_blocks.size() && m_blocks.at(i) == block)
                continue;
            if (updateView(m_views.at(i), block))
                continue;
            QWidget *view = makeView(block);
            delete m_layout->replaceWidget(m_views.at(i), view);
            delete m_views.at(i);
            m_views[i] = view;
        } else {
            QWidget *view = makeView(block);
            m_layout->addWidget(view);
            m_views.append(view);
        }
        if (auto *table = qobject_cast<MarkdownTable *>(m_views.at(i))) {
            const MarkdownBlock::Table *value = block.asTable();
            m_layout->setAlignment(
                table, MarkdownTable::stretches(value->header, value->rows) ? Qt::Alignment() : Qt::AlignLeft);
        }
    }
    while (m_views.size() > blocks.size())
        delete m_views.takeLast();
    m_blocks = blocks;
    m_layout->invalidate();
    updateGeometry();
    const bool changed = heightForWidth(width()) != before;
    if (changed)
        Q_EMIT heightChanged();
    return changed;
}

QWidget *MarkdownReply::blockView(qsizetype index) const
{
    return m_views.value(index);
}

int MarkdownReply::heightForWidth(int width) const
{
    return m_layout->totalHeightForWidth(width);
}

QWidget *MarkdownReply::makeView(const MarkdownBlock &block)
{
    QWidget *view = nullptr;
    switch (block.blockCase()) {
    case MarkdownBlock::Case::text:
        view = new TextBlockView(this);
        break;
    case MarkdownBlock::Case::heading:
        view = new HeadingView(this);
        break;
    case MarkdownBlock::Case::list:
        view = new ListBlockView(this);
        break;
    case MarkdownBlock::Case::table: {
        auto *table = new MarkdownTable(this);
        table->setObjectName(QStringLiteral("markdownTable"));
        view = table;
        break;
    }
    case MarkdownBlock::Case::quote:
        view = new QuoteBlockView(this);
        break;
    case MarkdownBlock::Case::code:
        view = new CodeBlockView(this);
        break;
    case MarkdownBlock::Case::chart: {
        auto *chart = new ChartBlock(m_env.app, *block.asChart(), this);
        chart->setObjectName(QStringLiteral("markdownChart"));
        connect(chart, &ChartBlock::stateChanged, this, [this] {
            m_layout->invalidate();
            updateGeometry();
            Q_EMIT heightChanged();
        });
        return chart;
    }
    case MarkdownBlock::Case::invalidChart:
        view = new InvalidChartView(this);
        break;
    case MarkdownBlock::Case::rule:
        return new RuleView(this);
    }
    for (RichTextView *text : view->findChildren<RichTextView *>())
        connect(text, &RichTextView::linkActivated, this, &MarkdownReply::linkClicked);
    if (auto *text = qobject_cast<RichTextView *>(view))
        connect(text, &RichTextView::linkActivated, this, &MarkdownReply::linkClicked);
    updateView(view, block);
    return view;
}

bool MarkdownReply::updateView(QWidget *view, const MarkdownBlock &block)
{
    switch (block.blockCase()) {
    case MarkdownBlock::Case::text:
        if (auto *v = dynamic_cast<TextBlockView *>(view)) {
            v->show(*block.asText());
            return true;
        }
        return false;
    case MarkdownBlock::Case::heading:
        if (auto *v = dynamic_cast<HeadingView *>(view)) {
            v->show(*block.asHeading());
            return true;
        }
        return false;
    case MarkdownBlock::Case::list:
        if (auto *v = dynamic_cast<ListBlockView *>(view)) {
            v->show(*block.asList());
            return true;
        }
        return false;
    case MarkdownBlock::Case::table:
        if (auto *v = qobject_cast<MarkdownTable *>(view)) {
            v->setTable(block.asTable()->header, block.asTable()->rows);
            return true;
        }
        return false;
    case MarkdownBlock::Case::quote:
        if (auto *v = dynamic_cast<QuoteBlockView *>(view)) {
            v->show(*block.asQuote());
            return true;
        }
        return false;
    case MarkdownBlock::Case::code:
        if (auto *v = dynamic_cast<CodeBlockView *>(view)) {
            v->show(*block.asCode());
            return true;
        }
        return false;
    case MarkdownBlock::Case::chart:
        // Same position, new chart text: the block keeps its state and reloads.
        if (auto *v = qobject_cast<ChartBlock *>(view)) {
            v->setSpec(*block.asChart());
            return true;
        }
        return false;
    case MarkdownBlock::Case::invalidChart:
        if (auto *v = dynamic_cast<InvalidChartView *>(view)) {
            v->show(*block.asInvalidChart());
            return true;
        }
        return false;
    case MarkdownBlock::Case::rule:
        return dynamic_cast<RuleView *>(view) != nullptr;
    }
    return false;
}

void MarkdownReply::linkClicked(const QUrl &url)
{
    Q_EMIT linkActivated(url);
    if (m_env.links)
        m_env.links->open(url);
}

} // namespace wenlo
