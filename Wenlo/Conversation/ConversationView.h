#pragma once

// The conversation screen: the main conversation's transcript once Claude
// Code is ready and allowed; until then a progress indicator, the consent
// question or the setup guidance in its place.

#include "Conversation/Transcript.h"
#include "Common/Environment.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace wenlo {



class ConversationView : public QWidget
{
    Q_OBJECT
public:
    explicit ConversationView(Environment environment, QWidget *parent = nullptr);
    ~ConversationView() override;

    // The view now shown: the transcript, the spinner, the consent or the setup view.
    QWidget *current() const;
    Transcript *transcript() const { return m_transcript; }

private:
    void refresh();
    void allowedChanged();

    Environment m_env;
    QStackedLayout *m_stack;
    QPointer<Transcript> m_transcript;
    QPointer<QWidget> m_other;
    QString m_shown;
    bool m_wasAllowed;
    std::optional<TaskHandle> m_models;
};

} // namespace wenlo
