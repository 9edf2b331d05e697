/*
 * Edits a trigger as JSON text and shows it in words above the box while the text parses. Edits
 * flow from the box into m_json, then to the summary and jsonChanged. The default for an empty
 * text goes out through defaultTaken instead, so a host can tell it from an edit.
 */
#include "Settings/TriggerEditor.h"

#include "Common/Brand.h"
#include "Entries/FieldEditor.h"
#include "Entries/FieldValueView.h"
#include "WenloKit/Routines/RoutineTrigger.h"

#include <QFontDatabase>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wenlo {

TriggerEditor::TriggerEditor(QString json, QWidget *parent)
    : QWidget(parent), m_json(std::move(json))
{
    setObjectName(QStringLiteral("triggerEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("triggerSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    setForeground(m_summary, Foreground::secondary);
    m_text = new ProseEditor(this);
    m_text->setObjectName(QStringLiteral("triggerJSON"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(textStyleSize(TextStyle::body));
    m_text->setFont(mono);
    m_text->setPlainText(m_json);
    column->addWidget(m_summary);
    column->addWidget(m_text);
    // Connected after the box got its first text, so loading announces nothing. The comparison
    // drops signals that leave the text as it was, such as a change of formatting.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (m_text->toPlainText() == m_json)
            return;
        m_json = m_text->toPlainText();
        showSummary();
        Q_EMIT jsonChanged(m_json);
    });
    showSummary();
}

QString TriggerEditor::defaultJSON()
{
    RoutineTrigger::Schedule weekly;
    weekly.every = RoutineTrigger::Frequency::week;
    weekly.weekday = QStringLiteral("monday");
    weekly.at = QStringLiteral("08:00");
    weekly.timeZone = RoutineTrigger::deviceTimeZoneID();
    return RoutineTrigger::schedule(weekly).jsonText();
}

void TriggerEditor::setReadOnly(bool readOnly)
{
    m_text->setReadOnly(readOnly);
}

void TriggerEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget reappears. Without this flag, a text the user had
    // cleared would take the default again.
    if (m_shown)
        return;
    m_shown = true;
    // A text that is not a trigger stays as it is, unless it is empty.
    if (!RoutineTrigger::fromJSON(m_json) && m_json.isEmpty()) {
        m_json = defaultJSON();
        // With the box's signals blocked, the default reaches the host through defaultTaken alone.
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(m_json);
        showSummary();
        Q_EMIT defaultTaken(m_json);
    }
}

void TriggerEditor::showSummary()
{
    const auto trigger = RoutineTrigger::fromJSON(m_json);
    // Text that does not parse hides the words, yet m_json keeps it and jsonChanged still reports
    // it.
    m_summary->setVisible(bool(trigger));
    if (trigger)
        m_summary->setText(FieldValueView::triggerWords(*trigger));
}

} // namespace wenlo
