#pragma once

// Paged listings for the application model tests.

#include "AppModelTesting.h"

namespace wenlo::test {

inline QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// A recording service whose entry and object listings come in pages, so
// that the model's paging can be watched: pages of `pageSize` rows, the
// cursor the offset of the next page. `syntheticEntries` stands in for a
// large workspace; `overlap` repeats that many rows at the start of each
// next page; `failOnPage` (counted from 1) fails that page; `nextPages`
// holds the pages asked for with a cursor. From page `stallAt` on the cursor
// stops moving on: a page hands back the cursor it was asked with, or, with
// `emptyWhenStalled`, comes empty with a further cursor.
class PagingCanonService final : public RecordingCanonService
{
public:
    struct Paging {
        qsizetype pageSize = 2;
        qsizetype overlap = 0;
        qsizetype syntheticEntries = 0;
        std::optional<int> failOnPage;
        std::optional<WenloError> failure;
        std::optional<int> stallAt;
        bool emptyWhenStalled = false;
        int pagesServed = 0;
        // Holds every page asked for with a cursor, after it was recorded.
        Gate nextPages;
    };

    PagingCanonService(SampleCanonService sample, std::shared_ptr<ServiceScript> script, std::shared_ptr<Paging> paging)
        : RecordingCanonService(std::move(sample), std::move(script))
        , m_paging(std::move(paging))
    {
    }

    QCoro::Task<EntityPage> entities(EntityQuery query, std::optional<QString> cursor) override
    {
        const std::shared_ptr<Paging> paging = m_paging;
        // Recorded, held and failed like every call, whatever is served.
        EntityPage everything = co_await RecordingCanonService::entities(query, std::nullopt);
        if (cursor)
            co_await paging->nextPages.wait();
        if (paging->syntheticEntries > 0) {
            ++paging->pagesServed;
            failIfScripted();
            const Slice slice = stalled(sliceAt(paging->syntheticEntries, cursor), cursor);
            QList<Entity> items;
            for (qsizetype i = slice.from; i < std::min(slice.from + slice.count, paging->syntheticEntries); ++i) {
                Entity entity;
                entity.id = QUuid::createUuid();
                entity.typeKey = query.typeKey.value_or(QStringLiteral("note"));
                entity.title = QString::number(i);
                items.append(entity);
            }
            co_return EntityPage {std::move(items), slice.next};
        }
        ++paging->pagesServed;
        failIfScripted();
        const Slice slice = stalled(sliceAt(everything.items.size(), cursor), cursor);
        co_return EntityPage {everything.items.mid(slice.from, slice.count), slice.next};
    }

    QCoro::Task<BusinessObjectPage> objects(QString typeKey, QString search,
                                            std::optional<BusinessRelatedFilter> related,
                                            std::optional<QString> cursor) override
    {
        const std::shared_ptr<Paging> paging = m_paging;
        BusinessObjectPage everything = co_await RecordingCanonService::objects(
            std::move(typeKey), std::move(search), std::move(related), std::nullopt);
        if (cursor)
            co_await paging->nextPages.wait();
        const Slice slice = sliceAt(everything.items.size(), cursor);
        co_return BusinessObjectPage {everything.items.mid(slice.from, slice.count), slice.next};
    }

private:
    void failIfScripted() const
    {
        if (m_paging->failOnPage && m_paging->pagesServed == *m_paging->failOnPage)
            throw m_paging->failure.value_or(WenloError::server(QStringLiteral("page")));
    }

    struct Slice {
        qsizetype from = 0;
        qsizetype count = 0;
        std::optional<QString> next;
    };

    Slice sliceAt(qsizetype size, const std::optional<QString> &cursor) const
    {
        Slice slice;
        slice.from = cursor ? std::max<qsizetype>(0, cursor->toLongLong() - m_paging->overlap) : 0;
        slice.count = m_paging->pageSize;
        const qsizetype end = slice.from + slice.count;
        if (end < size)
            slice.next = QString::number(end);
        return slice;
    }

    // The slice as a server whose cursor no longer moves on serves it.
    Slice stalled(Slice slice, const std::optional<QString> &cursor) const
    {
        if (!m_paging->stallAt || m_paging->pagesServed < *m_paging->stallAt)
            return slice;
        // A reader that never stops fails here rather than hanging its test.
        if (m_paging->pagesServed > 1000)
            throw WenloError::server(QStringLiteral("read for ever"));
        if (m_paging->emptyWhenStalled) {
            slice.next = QString::number(slice.from + slice.count);
            slice.count = 0;
        } else {
            slice.next = cursor;
        }
        return slice;
    }

    std::shared_ptr<Paging> m_paging;
};

// Rebuilds the fixture's model so that every service it makes pages as
// `paging` says.
inline void usePaging(ModelFixture &f, std::shared_ptr<PagingCanonService::Paging> paging,
                      AppModel::Options options = ModelFixture::fastOptions())
{
    f.model.reset();
    f.model = std::make_unique<AppModel>(
        f.secrets, f.settings,
        [&f, paging](const QUrl &url, const QString &key) -> AppModel::ServicePointer {
            f.madeFor.append({url, key});
            return std::make_shared<PagingCanonService>(f.sample.withKey(key), f.script, paging);
        },
        f.sessions, f.sheet, QStringLiteral("Test Machine"), QUrl(QStringLiteral("https://built-in.example")),
        std::move(options));
}

// A patch that changes one setting.
template <typename T, typename V>
EntityPatch patchOf(std::optional<T> EntityPatch::*setting, V value)
{
    EntityPatch patch;
    patch.*setting = T(std::move(value));
    return patch;
}

// The titles of entries, in order.
inline QStringList titlesOf(const QList<Entity> &entities)
{
    QStringList titles;
    for (const Entity &entity : entities)
        titles.append(entity.title);
    return titles;
}

// The sample entry with that title.
inline Entity sampleEntry(const SampleCanonService &sample, const QString &title)
{
    for (const Entity &entity : sample.storedEntities()) {
        if (entity.title == title)
            return entity;
    }
    qFatal("no sample entry titled %s", qPrintable(title));
}

} // namespace wenlo::test
