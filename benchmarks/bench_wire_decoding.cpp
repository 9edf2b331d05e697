// Decoding a 1 MB list answer of the server into wire types, beside Qt's
// JSON parser reading the same bytes alone (which yields only a JSON tree),
// and the cost of a decode that fails.

#include "WenloAPI/Runtime/Coding.h"
#include "WenloAPI/Schemas/Entities.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace wenlo;
using namespace wenlo::Components::Schemas;

namespace {

struct EntityPage {
    QList<Entity> items;
    std::optional<QString> nextCursor {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"items", &EntityPage::items), Wire::key(u"next_cursor", &EntityPage::nextCursor));
    }
};

// About 1 MB of entries with every kind of field value, sources and dates.
const QByteArray &page()
{
    static const QByteArray bytes = [] {
        QByteArray out = R"({"next_cursor":"c2","items":[)";
        for (int n = 0; out.size() < (1 << 20); ++n) {
            if (n > 0)
                out += ',';
            const QByteArray id = QByteArray::number(n);
            out += R"({"id":"00000000-0000-4000-8000-)" + id.rightJustified(12, '0')
                + R"(","type":"policy","title":"Travel policy )" + id
                + R"(","sensitivity":"internal","status":"active","owner_user_id":"u-1","private":false,)"
                  R"("version":)" + id
                + R"(,"fields":{"summary":"Book trains before flights, and book two weeks ahead where you can.",)"
                  R"("budget":1200.5,"rules":["Economy class","Trains first","No taxis at night"],)"
                  R"("examples":[{"do":"Book two weeks ahead","dont":"Book the day before"}]},)"
                  R"("sources":[{"kind":"file","title":"Handbook.pdf","excerpt":"Travel \u00e9 rules"}],)"
                  R"("has_pending_changes":true,"last_verified_at":"2026-02-01T09:00:00.000Z",)"
                  R"("created_at":"2025-11-03T08:30:00.125Z","updated_at":"2026-02-01T09:00:00Z"})";
        }
        out += "]}";
        return out;
    }();
    return bytes;
}

void qtParseOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(page()));
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(qtParseOnly)->Unit(benchmark::kMillisecond);

void wireReadOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Wire::readJson(page()));
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(wireReadOnly)->Unit(benchmark::kMillisecond);

void wireDecodeToTypes(benchmark::State &state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        const auto decoded = Wire::fromJson<EntityPage>(page());
        count = decoded.items.size();
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["entries"] = double(count);
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(wireDecodeToTypes)->Unit(benchmark::kMillisecond);

// One entry whose last field has the wrong type: the cost of a decode that
// fails late, as a oneOf pays it for each alternative that does not fit.
const Wire::JsonValue &misfit()
{
    static const Wire::JsonValue json = [] {
        QByteArray entry = page().mid(page().indexOf("{\"id\""));
        entry.truncate(entry.indexOf(",{\"id\""));
        entry.replace("\"updated_at\":\"2026-02-01T09:00:00Z\"", "\"updated_at\":5");
        return Wire::readJson(entry);
    }();
    return json;
}

void failedDecodeWithError(benchmark::State &state)
{
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(Wire::decode<Entity>(misfit()));
        } catch (const Wire::DecodingError &error) {
            benchmark::DoNotOptimize(error);
        }
    }
}
BENCHMARK(failedDecodeWithError)->Unit(benchmark::kMicrosecond);

void failedDecodeTried(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Wire::tryDecode<Entity>(misfit()));
}
BENCHMARK(failedDecodeTried)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
