/*
 * Shows the share of essentials covered as a percentage and a bar, with totals summed over the
 * entry types below. The two come by different ways: progress is read from the app's checklist at
 * each refresh, while the totals come from the report last passed to setReport(). App signals and
 * both setters end in refresh(), which rewrites the texts and applies the role to the optional
 * indicator. That indicator moves between the two lines as the width changes. The environment must
 * hold an app, as the constructor connects to it.
 */
#include "Knowledge/HealthSummary.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// A symbol and its text, one item of the totals line.
QWidget *totalItem(const QString &symbol, QLabel *text, QWidget *parent)
{
    // Adopts a label that was made without a parent. The item is returned so that a caller can put
    // a tooltip on symbol and text together.
    auto *item = new QWidget(parent);
    auto *layout = new QHBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto *icon = new QLabel(item);
    setToneSymbol(icon, symbol, textStyleSize(TextStyle::callout), Foreground::secondary);
    layout->addWidget(icon);
    text->setParent(item);
    text->setFont(brandFont(TextStyle::callout));
    setForeground(text, Foreground::secondary);
    layout->addWidget(text);
    return item;
}

// Adds up one counter, chosen by member pointer, over the report's types: entries of 4, 0 and 2
// give 6. An empty report gives 0.
template <typename Field>
qint64 total(const QList<TypeHealth> &report, Field field)
{
    qint64 sum = 0;
    for (const TypeHealth &health : report)
        sum += health.*field;
    return sum;
}

} // namespace

HealthSummary::HealthSummary(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_percent(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_entries(new QLabel)
    , m_stale(new QLabel)
    , m_staleIcon(nullptr)
    , m_staleItem(nullptr)
    , m_questions(new QLabel)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(8);

    auto *percentLine = new QHBoxLayout;
    m_percentLine = percentLine;
    percentLine->setSpacing(8);
    m_percent->setFont(displayFont(34));
    percentLine->addWidget(m_percent, 0, Qt::AlignBaseline);
    auto *covered = new QLabel(AppText::tr("of the essentials covered"), this);
    setForeground(covered, Foreground::secondary);
    percentLine->addWidget(covered, 0, Qt::AlignBaseline);
    percentLine->addStretch();
    layout->addLayout(percentLine);

    // Thousandths give the bar finer steps than the whole percent shown in the text: a progress of
    // 0.456 sets it to 456 beside "46%".
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    tintBar();
    layout->addWidget(m_bar);

    m_totals = new QHBoxLayout;
    m_totals->setSpacing(16);
    m_totals->addWidget(totalItem(QStringLiteral("square.stack"), m_entries, this));
    m_staleItem = totalItem(QStringLiteral("clock"), m_stale, this);
    m_totals->addWidget(m_staleItem);
    m_totals->addWidget(totalItem(QStringLiteral("questionmark.circle"), m_questions, this));
    // The stretch keeps the totals to the left and pushes an indicator added after it to the far
    // end.
    m_totals->addStretch(1);
    layout->addLayout(m_totals);

    AppModel *app = m_env.app;
    connect(app, &AppModel::typesChanged, this, &HealthSummary::refresh);
    connect(app, &AppModel::coverageChanged, this, &HealthSummary::refresh);
    connect(app, &AppModel::staleAfterDaysChanged, this, &HealthSummary::refresh);
    connect(app, &AppModel::phaseChanged, this, &HealthSummary::refresh);
    // Fills the labels before a report has come, so the totals read 0 until setReport() is called.
    refresh();
}

void HealthSummary::setReport(const QList<TypeHealth> &report)
{
    m_report = report;
    refresh();
}

// Takes ownership of the indicator and deletes the one before it; null just removes it.
void HealthSummary::setToolsIndicator(QWidget *indicator)
{
    // The same widget must not reach the delete below, which would destroy it before it is added
    // again.
    if (m_indicator == indicator)
        return;
    delete m_indicator;
    m_indicator = indicator;
    if (indicator) {
        // At least 16 points before it: the line's spacing and the stretch.
        m_totals->addWidget(indicator);
        // The indicator is put on the totals line first, because placeIndicator() moves it from
        // one line to the other and expects it on one of them.
        placeIndicator();
    }
    // Sets the new indicator's visibility by role, which placing it does not do.
    refresh();
}

void HealthSummary::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeIndicator();
}

// At the end of the totals line while the line has room for it, else at the
// end of the percentage's line, so that a narrow window never clips it.
void HealthSummary::placeIndicator()
{
    if (!m_indicator)
        return;
    // The width the totals need, with a spacing after each. Items of 80, 100 and 120 make 300 + 3
    // * 16 = 348; an indicator of 60 then needs 408, so at a width of 400 it goes to the
    // percentage's line. The stretch has no widget and is passed over. isHidden() is used because
    // isVisible() would be false for every item before the window is shown.
    int totals = 0;
    for (int i = 0; i < m_totals->count(); ++i)
        if (QWidget *item = m_totals->itemAt(i)->widget(); item && item != m_indicator && !item->isHidden())
            totals += item->sizeHint().width() + m_totals->spacing();
    const bool fits = totals + m_indicator->sizeHint().width() <= width();
    QBoxLayout *target = fits ? m_totals : m_percentLine;
    // Already on the right line: most resizes end here and leave the layouts untouched.
    if (target->indexOf(m_indicator) >= 0)
        return;
    (fits ? m_percentLine : m_totals)->removeWidget(m_indicator);
    // Removing a widget from a layout does not delete it, and both lines belong to this widget, so
    // its parent stays the same.
    if (fits)
        target->addWidget(m_indicator);
    else
        target->addWidget(m_indicator, 0, Qt::AlignVCenter);
}

bool HealthSummary::showsToolsIndicator() const
{
    // Tells whether the indicator itself is hidden, so the answer also holds while the page is off
    // screen.
    return m_indicator && !m_indicator->isHidden();
}

double HealthSummary::progress() const
{
    return Onboarding::progress(m_env.app->checklist());
}

QString HealthSummary::percentText() const
{
    const QLocale locale;
    // The locale supplies the digits and the percent sign. Rounding can reach the end early: 0.996
    // reads as 100 while the bar stands at 996 of 1000.
    return locale.toString(qRound(progress() * 100)) + locale.percent();
}

QString HealthSummary::entriesText() const
{
    const qint64 entries = total(m_report, &TypeHealth::entries);
    // Only exactly one takes the singular; none reads "0 entries".
    return entries == 1 ? AppText::tr("1 entry") : AppText::tr("%1 entries").arg(entries);
}

QString HealthSummary::staleText() const
{
    return AppText::tr("%1 out of date").arg(total(m_report, &TypeHealth::stale));
}

QString HealthSummary::staleToolTip() const
{
    return AppText::tr("Not edited or marked still accurate for %1 days").arg(m_env.app->staleAfterDays());
}

QString HealthSummary::questionsText() const
{
    const qint64 questions = total(m_report, &TypeHealth::openQuestions);
    return questions == 1 ? AppText::tr("1 open question") : AppText::tr("%1 open questions").arg(questions);
}

void HealthSummary::refresh()
{
    m_percent->setText(percentText());
    m_bar->setValue(qRound(progress() * 1000));
    m_entries->setText(entriesText());
    m_stale->setText(staleText());
    // The tooltip names the number of days, so it is rewritten when that setting changes.
    m_staleItem->setToolTip(staleToolTip());
    m_questions->setText(questionsText());
    // Shown to admins and owners only, and decided anew at each refresh, since the role can change
    // while the page exists.
    if (m_indicator)
        m_indicator->setVisible(m_env.app->isAdminOrOwner());
}

void HealthSummary::tintBar()
{
    // Starts from the bar's own palette so that only the highlight, which styles commonly use for
    // the filled part, changes. The palette is set on the bar and not on this widget, so
    // changeEvent() is not triggered again.
    QPalette tint = m_bar->palette();
    tint.setColor(QPalette::Highlight, brandColor(BrandColor::accent, palette()));
    m_bar->setPalette(tint);
}

void HealthSummary::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The accent follows a switch between light and dark.
    if (event->type() == QEvent::PaletteChange)
        tintBar();
}

} // namespace wenlo
