#include "Markdown/MarkdownTable.h"

#include "Markdown/MarkdownStyling.h"
#include "Markdown/RichTextView.h"
#include "Shell/Brand.h"
#include "WenloKit/Support/Text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextTable>

#include <cmath>

namespace wenlo {

namespace {

constexpr qsizetype fittingCharacters = 14;
constexpr qreal cornerRadius = 10;

bool startsLikeNumber(const QString &text)
{
    const char32_t first = QStringView(text).toUcs4().value(0);
    return QChar::isDigit(first) || QChar::category(first) == QChar::Number_Letter
        || QChar::category(first) == QChar::Number_Other || first == U'-' || first == U'\u2212';
}

} // namespace

MarkdownTable::MarkdownTable(QWidget *parent) : QWidget(parent), m_text(new RichTextView(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(m_text, &RichTextView::linkActivated, this, &MarkdownTable::linkActivated);
}

bool MarkdownTable::columnFits(qsizetype column, const QStringList &header, const QList<QStringList> &rows)
{
    if (column < header.size() && characterCount(header.at(column)) > fittingCharacters)
        return false;
    return std::all_of(rows.begin(), rows.end(), [column](const QStringList &row) {
        return column >= row.size() || characterCount(row.at(column)) <= fittingCharacters;
    });
}

bool MarkdownTable::isNumericColumn(qsizetype column, const QList<QStringList> &rows)
{
    bool any = false;
    for (const QStringList &row : rows) {
        if (column >= row.size() || row.at(column).isEmpty())
            continue;
        if (!startsLikeNumber(row.at(column)))
            return false;
        any = true;
    }
    return any;
}

bool MarkdownTable::stretches(const QStringList &header, const QList<QStringList> &rows)
{
    for (qsizetype c = 0; c < header.size(); ++c) {
        if (!columnFits(c, header, rows))
            return true;
    }
    return false;
}

void MarkdownTable::setTable(const QStringList &header, const QList<QStringList> &rows)
{
    if (header == m_header && rows == m_rows && !m_text->document()->isEmpty())
        return;
    m_header = header;
    m_rows = rows;
    render();
}

void MarkdownTable::render()
{
    QTextDocument *doc = m_text->document();
    doc->clear();
    const QPalette &pal = palette();
    qsizetype columns = m_header.size();
    for (const QStringList &row : m_rows)
        columns = std::max(columns, row.size());
    if (columns == 0) {
        updateGeometry();
        return;
    }
    QList<bool> numeric, fits;
    for (qsizetype c = 0; c < columns; ++c) {
        numeric.append(isNumericColumn(c, m_rows));
        fits.append(columnFits(c, m_header, m_rows));
    }

    QTextTableFormat tableFormat;
    tableFormat.setBorderCollapse(true);
    tableFormat.setBorder(0);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(0);
    tableFormat.setMargin(0);
    QList<QTextLength> widths;
    for (qsizetype c = 0; c < columns; ++c)
        widths.append(QTextLength(QTextLength::VariableLength, 0));
    tableFormat.setColumnWidthConstraints(widths);
    if (stretches(m_header, m_rows))
        tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));

    QTextCursor cursor(doc);
    QTextTable *table = cursor.insertTable(int(m_rows.size()) + 1, int(columns), tableFormat);

    const QColor separator = foreground(Foreground::quaternary, pal);
    QColor faint = separator;
    faint.setAlphaF(separator.alphaF() * 0.5);
    QTextCharFormat headerFormat;
    headerFormat.setFont(brandFont(TextStyle::callout, QFont::DemiBold), QTextCharFormat::FontPropertiesAll);
    headerFormat.setForeground(foreground(Foreground::secondary, pal));
    QTextCharFormat bodyFormat;
    bodyFormat.setFont(font(), QTextCharFormat::FontPropertiesAll);
    bodyFormat.setForeground(pal.color(QPalette::Text));

    auto fillCell = [&](int row, int column, const QString &markdown, const QTextCharFormat &base) {
        QTextTableCell cell = table->cellAt(row, column);
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setTopPadding(7);
        format.setBottomPadding(7);
        format.setLeftPadding(12);
        format.setRightPadding(12);
        if (column >= 1) {
            format.setLeftBorder(1);
            format.setLeftBorderBrush(separator);
            format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        }
        if (row == 0 && !m_rows.isEmpty()) {
            format.setBottomBorder(1);
            format.setBottomBorderBrush(separator);
            format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        } else if (row >= 2) {
            format.setTopBorder(1);
            format.setTopBorderBrush(faint);
            format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        }
        cell.setFormat(format);
        QTextCursor at = cell.firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(numeric.at(column) ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft | Qt::AlignAbsolute);
        // A fitting column neither wraps nor shrinks.
        block.setNonBreakableLines(fits.at(column));
        at.setBlockFormat(block);
        insertMarkdown(at, markdown, base, pal, MarkdownRendering::inlineOnly);
    };
    for (qsizetype c = 0; c < m_header.size(); ++c)
        fillCell(0, int(c), m_header.at(c), headerFormat);
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        const QStringList &row = m_rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c)
            fillCell(int(r) + 1, int(c), row.at(c), bodyFormat);
    }
    collapseBlocksAroundTables(*doc);
    updateGeometry();
}

int MarkdownTable::heightForWidth(int width) const
{
    return m_text->heightForWidth(width - 2) + 2;
}

QSize MarkdownTable::sizeHint() const
{
    const QSize text = m_text->sizeHint();
    return {text.width() + 2, text.height() + 2};
}

void MarkdownTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF card = QRectF(rect());
    paintCard(painter, card, cornerRadius, palette());
    // The separator line over the card's own border.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.setPen(QPen(foreground(Foreground::quaternary, palette()), 1));
    painter.drawPath(path);
}

void MarkdownTable::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        render();
}

} // namespace wenlo
