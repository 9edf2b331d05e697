#pragma once

// The page of one business object, given its id: loads it through the
// application model, shows it as a document, loads it again whenever the
// business data changes, and separates a record from it once the user has
// confirmed that. A load that a newer one replaced never shows its outcome.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <stop_token>

class QStackedLayout;

namespace wenlo {

class ObjectDocument;
class Spinner;
class UnavailableState;

class ObjectDetailView : public QWidget
{
    Q_OBJECT
public:
    ObjectDetailView(Environment environment, QUuid id, QWidget *parent = nullptr);
    ~ObjectDetailView() override;

    QUuid objectID() const { return m_id; }
    const std::optional<BusinessObject> &object() const { return m_object; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    const std::optional<BusinessRecord> &splitting() const { return m_splitting; }
    // Whether an admin or the owner may separate one of several records.
    bool canSplit() const;

    // "Separate the record from …?", empty while nothing waits.
    QString splitTitle() const;
    static QString splitMessage(const BusinessRecord &record);

    // Asks to separate `record`: the confirmation opens.
    void requestSplit(const BusinessRecord &record);
    // The confirmation's two answers.
    void confirmSplit();
    void cancelSplit();

    // What is on screen: the spinner, the unavailable state or the document.
    QWidget *shownPage() const;
    ObjectDocument *document() const { return m_document; }
    UnavailableState *unavailable() const { return m_unavailable; }
    QMessageBox *splitDialog() const { return m_dialog; }

private:
    void restartLoading();
    QCoro::Task<> load(std::stop_token cancelled);
    void present(const BusinessObject &object);
    void closeSplit();

    Environment m_env;
    QUuid m_id;
    std::optional<BusinessObject> m_object;
    std::optional<QString> m_loadError;
    std::optional<BusinessRecord> m_splitting;
    QString m_loadingKey;
    std::optional<TaskHandle> m_loading;
    quint64 m_loadsStarted = 0;
    quint64 m_loadShown = 0;
    QStackedLayout *m_stack;
    Spinner *m_spinner;
    UnavailableState *m_unavailable = nullptr;
    ObjectDocument *m_document = nullptr;
    QPointer<QMessageBox> m_dialog;
};

} // namespace wenlo
