/*
 * Decides which model and effort the next run uses, and stores what the user picks. Model ids are
 * matched against the engine's list, with fallbacks when one isn't offered. A change that matters
 * to an open run drops that run, and the next start resumes its session with the new values. The
 * picked effort is kept as it is, while effectiveEffort works out what the model can take.
 */
#include "ConversationModel.h"

#include "WenloKit/Support/Localization.h"

using namespace Qt::StringLiterals;

namespace wenlo {

namespace {

// The pointer leads into the given list, so it holds only while that list is unchanged; null means
// that no model has the id.
const ClaudeModel *findModel(const QList<ClaudeModel> &models, const QString &id)
{
    const auto found
        = std::find_if(models.cbegin(), models.cend(), [&id](const ClaudeModel &model) { return model.id == id; });
    return found == models.cend() ? nullptr : &*found;
}

} // namespace

// An exact id wins, then a short id that resolves to it: with an entry x resolving to claude-x-1,
// a stored claude-x-1 becomes x. Without a match the caller chooses the fallback.
std::optional<QString> ConversationModel::normalizedModelID(const QString &id, const QList<ClaudeModel> &models)
{
    if (findModel(models, id))
        return id;
    // A stored full id becomes the alias that stands for it.
    for (const ClaudeModel &model : models) {
        if (!model.id.startsWith(u"claude-"_s) && model.resolvedID == id)
            return model.id;
    }
    return std::nullopt;
}

QCoro::Task<> ConversationModel::loadModels()
{
    if (m_modelsLoaded)
        co_return;
    // Set before the wait so that a second call returns at once; an empty answer resets it, and a
    // later call can ask again.
    setModelsLoaded(true);
    const QPointer<ConversationModel> self(this);
    QList<ClaudeModel> answer = co_await m_engine.models();
    if (!self)
        co_return;
    if (answer.isEmpty()) {
        setModelsLoaded(false);
        co_return;
    }
    std::optional<QString> chosen = normalizedModelID(m_model, answer);
    if (!chosen && findModel(answer, ClaudeModel::defaultModel().id))
        chosen = ClaudeModel::defaultModel().id;
    // Neither the current model nor the default is offered: the first alias is taken, or else the
    // first entry, which exists because an empty answer has already returned.
    if (!chosen) {
        const auto alias = std::find_if(
            answer.cbegin(), answer.cend(), [](const ClaudeModel &model) { return !model.id.startsWith(u"claude-"_s); });
        chosen = alias != answer.cend() ? alias->id : answer.constFirst().id;
    }
    setModels(std::move(answer));
    setModel(*chosen);
}

void ConversationModel::selectModel(const QString &id)
{
    if (id == m_model || m_status.isBusy() || !findModel(m_models, id))
        return;
    setModel(id);
    m_defaults.setValue(modelKey(), id);
    restartWithNotice(KitText::tr("Switched to %1").arg(modelName(id)));
}

void ConversationModel::selectEffort(const QString &id)
{
    if (id == m_effort.id || m_status.isBusy())
        return;
    // Compares what the model would really get. If the old and the new pick are both outside its
    // levels, both may come out as medium, and the run goes on; the new pick is stored all the
    // same.
    const std::optional<ClaudeEffort> before = effectiveEffort();
    setEffort(ClaudeEffort {id});
    m_defaults.setValue(effortKey(), id);
    if (effectiveEffort() == before)
        return;
    restartWithNotice(KitText::tr("Switched to %1 effort").arg(ClaudeEffort {id}.label().toLower()));
}

void ConversationModel::restartWithNotice(const QString &text)
{
    // Without a run there is nothing to restart, as startRun reads the choice when it begins.
    if (!m_channel)
        return;
    dropChannel();
    setRunningModel(std::nullopt);
    // The next run resumes the same Claude session with the new choice.
    m_resumable = m_claudeSessionID.has_value();
    appendItem(ItemKind::notice(text));
}

std::optional<ClaudeModel> ConversationModel::selectedModel() const
{
    if (const ClaudeModel *model = findModel(m_models, m_model))
        return *model;
    return std::nullopt;
}

std::optional<ClaudeEffort> ConversationModel::effectiveEffort() const
{
    const ClaudeModel *model = findModel(m_models, m_model);
    const QList<ClaudeEffort> &levels = model ? model->effortLevels : ClaudeEffort::standardLevels();
    // The pick comes first, then medium, then the first level. A model without levels gives
    // nullopt, and startRun then passes no effort.
    if (levels.contains(m_effort))
        return m_effort;
    if (levels.contains(ClaudeEffort::medium()))
        return ClaudeEffort::medium();
    if (levels.isEmpty())
        return std::nullopt;
    return levels.constFirst();
}

QString ConversationModel::modelName(const QString &id) const
{
    for (const ClaudeModel &model : m_models) {
        if (model.id == id || model.resolvedID == id)
            return model.name;
    }
    return ClaudeModel::displayName(id);
}

void ConversationModel::applyStoredChoice()
{
    const QVariant storedModel = m_defaults.value(modelKey());
    if (storedModel.isValid()) {
        const QString stored = storedModel.toString();
        // An id that isn't in the list is taken as it stands only while m_modelsLoaded is false;
        // loadModels settles it later. The effort needs no such check, since effectiveEffort makes
        // it on use.
        if (const auto normalized = normalizedModelID(stored, m_models))
            setModel(*normalized);
        else if (!m_modelsLoaded)
            setModel(stored);
    }
    const QVariant storedEffort = m_defaults.value(effortKey());
    if (storedEffort.isValid())
        setEffort(ClaudeEffort {storedEffort.toString()});
}

} // namespace wenlo
