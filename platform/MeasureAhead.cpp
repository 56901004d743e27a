#include "MeasureAhead.h"

#include "BudgetCache.h"
#include "FontTable.h"
#include "OpenFace.h"
#include "Processors.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sched.h>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Measures kept per file: the settings now and the ones before, so a change
// and its undoing lay out at once; older ones go.
constexpr std::size_t kMeasuresPerFile = 2;
// Sample texts kept for sharing among the measures that use them.
constexpr std::size_t kSharedTexts = 8;
struct SharedTextKey {
    std::string text;
    auto Fields() const { return std::tie(text); }
};
struct SharedTextView {
    std::string_view text;
    auto Fields() const { return std::tie(text); }
};
// Measures handed to the workers at once, so the user-interface thread takes
// their lock and wakes them once for many.
constexpr std::size_t kHandOver = 32;

enum State : int {
    kQueued,    // waiting for a worker
    kMeasuring, // a worker has it
    kDone,      // measured
    kFailed,    // FreeType cannot read the file: the asking thread resolves the font itself
    kTaken,     // the asking thread measured it itself before any worker started it
    kDropped,   // forgotten; a worker that has it throws its result away
};

// One measure. The key fields are fixed when it is made; the state passes it
// between the threads (a worker writes `size` before it publishes kDone).
struct Entry {
    std::shared_ptr<const std::string> path;
    std::shared_ptr<const std::string> text;
    FontKey font;
    std::atomic<int> state{kQueued};
    TextSize size;

    bool Matches(const FontRequest& r, std::string_view t) const {
        return font == static_cast<const FontKey&>(r) && *text == t;
    }
    FontRequest Request() const {
        FontRequest r;
        static_cast<FontKey&>(r) = font;
        r.file = *path;
        return r;
    }
};

// The measures of one file; the map's key views `path`.
struct FileMeasures {
    std::shared_ptr<const std::string> path;
    std::vector<std::shared_ptr<Entry>> entries;
};

// One worker for each processor this process may run on but the asking
// thread's, at least one.
unsigned DefaultWorkerCount() {
    const unsigned cores = UsableProcessorCount();
    return cores > 1 ? cores - 1 : 1;
}

} // namespace

// The table is the user-interface thread's alone; the workers see only the
// queue (under `mutex`) and the entries it hands them.
struct MeasureWorkers {
    // The user-interface thread's.
    std::unordered_map<std::string_view, FileMeasures> byFile;
    BudgetCache<SharedTextKey, std::shared_ptr<const std::string>> texts{kSharedTexts};
    std::vector<std::shared_ptr<Entry>> pending; // not handed to the workers yet
    std::vector<std::thread> threads;
    unsigned wanted = DefaultWorkerCount();

    // Shared with the workers.
    std::mutex mutex;
    std::condition_variable work; // measures were queued, or the workers must stop
    std::deque<std::shared_ptr<Entry>> queue;
    unsigned idle = 0;
    bool stopping = false;
    std::atomic<std::size_t> outstanding{0}; // queued or being measured
    std::atomic<unsigned> finished{0};       // bumped and notified at each finished measure

    static MeasureWorkers* s_instance;

    static MeasureWorkers& Instance() {
        static MeasureWorkers workers;
        // The layers below hear of the measures through these: a font takes
        // a measure made ahead, and a file leaving the font table drops its.
        static const bool registered = [] {
            FontFace::SetAheadMeasure(&MeasureAhead::Take);
            OnTableFileRemoved(&MeasureAhead::Forget);
            return true;
        }();
        (void)registered;
        s_instance = &workers;
        return workers;
    }

    ~MeasureWorkers() {
        Stop();
        s_instance = nullptr;
    }

    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        work.notify_all();
        for (std::thread& t : threads)
            t.join();
        threads.clear();
        stopping = false;
    }

    // Gives the pending measures to the workers: in batches, or all now.
    void HandOver(bool now) {
        if (pending.empty() || (!now && pending.size() < kHandOver))
            return;
        std::size_t handed = 0;
        unsigned waiting = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            handed = pending.size();
            for (auto& entry : pending)
                queue.push_back(std::move(entry));
            pending.clear();
            while (threads.size() < wanted)
                threads.emplace_back([this] { Run(); });
            waiting = idle;
        }
        // One worker woken: it wakes the next while there is more work, so
        // this thread pays for one wake-up at most.
        if (handed > 0 && waiting > 0)
            work.notify_one();
    }

    void DropAll() {
        for (auto& [path, file] : byFile)
            for (auto& entry : file.entries)
                Drop(*entry);
        byFile.clear();
        pending.clear();
        const std::lock_guard<std::mutex> lock(mutex);
        queue.clear();
    }

    // A measure nobody will ask for any more.
    void Drop(Entry& entry) {
        int state = kQueued;
        // Queued ones are no longer outstanding; one being measured is counted
        // off by its worker.
        if (entry.state.compare_exchange_strong(state, kDropped))
            Finish();
        else if (state == kMeasuring)
            entry.state.compare_exchange_strong(state, kDropped);
    }

    void Finish() {
        outstanding.fetch_sub(1);
        finished.fetch_add(1);
        finished.notify_all();
    }

    std::shared_ptr<const std::string> SharedText(std::string_view text) {
        if (const auto* shared = texts.Find(SharedTextView{text}))
            return *shared;
        return texts.Put(SharedTextKey{std::string(text)},
                         std::make_shared<const std::string>(text));
    }

    std::shared_ptr<Entry>* Find(const FontRequest& request, std::string_view text) {
        auto it = byFile.find(request.file);
        if (it == byFile.end())
            return nullptr;
        for (auto& entry : it->second.entries)
            if (entry->Matches(request, text))
                return &entry;
        return nullptr;
    }

    void Run() {
        // Batch work: a worker that wakes does not take the processor from
        // the thread that is answering the user.
        sched_param param{};
        sched_setscheduler(0, SCHED_BATCH, &param);
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
        for (;;) {
            std::shared_ptr<Entry> entry;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++idle;
                work.wait(lock, [&] { return stopping || !queue.empty(); });
                --idle;
                if (stopping)
                    break;
                // The newest first: a layout that asks for them in order meets
                // the workers half-way instead of waiting behind them.
                entry = std::move(queue.back());
                queue.pop_back();
                if (!queue.empty() && idle > 0)
                    work.notify_one();
            }
            int state = kQueued;
            if (!entry->state.compare_exchange_strong(state, kMeasuring))
                continue; // taken or dropped meanwhile, and counted off then
            TextSize size;
            bool measured = false;
            try {
                measured =
                    library != nullptr &&
                    MeasureAhead::MeasureWith(library, entry->Request(), *entry->text, &size);
            } catch (...) {
                // Out of memory here: the asking thread measures it itself.
                measured = false;
            }
            entry->size = size;
            state = kMeasuring;
            entry->state.compare_exchange_strong(state, measured ? kDone : kFailed);
            entry->state.notify_all();
            Finish();
        }
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

MeasureWorkers* MeasureWorkers::s_instance = nullptr;

void MeasureAhead::Prepare(const FontRequest& request, std::string_view text) {
    MeasureWorkers& w = MeasureWorkers::Instance();
    if (w.wanted == 0 || !FontFace::IsOwnFileOfTable(request))
        return;
    std::shared_ptr<Entry> entry;
    if (std::shared_ptr<Entry>* found = w.Find(request, text)) {
        if ((*found)->state.load() != kTaken)
            return;
        // Measured here last time; ahead this time, as a fresh measure.
        auto fresh = std::make_shared<Entry>();
        fresh->path = (*found)->path;
        fresh->text = (*found)->text;
        fresh->font = (*found)->font;
        *found = fresh;
        entry = std::move(fresh);
    } else {
        entry = std::make_shared<Entry>();
        entry->text = w.SharedText(text);
        entry->font = static_cast<const FontKey&>(request);
        auto it = w.byFile.find(request.file);
        if (it == w.byFile.end()) {
            auto path = std::make_shared<const std::string>(request.file);
            it = w.byFile.emplace(std::string_view(*path), FileMeasures{path, {}}).first;
        }
        entry->path = it->second.path;
        auto& entries = it->second.entries;
        if (entries.size() >= kMeasuresPerFile) {
            w.Drop(*entries.front());
            entries.erase(entries.begin());
        }
        entries.push_back(entry);
    }
    w.outstanding.fetch_add(1);
    w.pending.push_back(std::move(entry));
    w.HandOver(false);
}

std::optional<TextSize> MeasureAhead::Take(const FontRequest& request, std::string_view text) {
    MeasureWorkers* w = MeasureWorkers::s_instance;
    if (w == nullptr || w->byFile.empty())
        return std::nullopt;
    std::shared_ptr<Entry>* found = w->Find(request, text);
    if (found == nullptr)
        return std::nullopt;
    // What is asked for now is needed now: the rest goes to the workers too.
    w->HandOver(true);
    Entry& entry = **found;
    int state = kQueued;
    if (entry.state.compare_exchange_strong(state, kTaken)) {
        w->Finish();
        return std::nullopt;
    }
    while (state == kMeasuring) {
        entry.state.wait(kMeasuring);
        state = entry.state.load();
    }
    if (state == kDone)
        return entry.size;
    return std::nullopt;
}

MeasureAhead::Ahead MeasureAhead::Peek(const FontRequest& request, std::string_view text,
                                       TextSize* size) {
    MeasureWorkers* w = MeasureWorkers::s_instance;
    if (w == nullptr || w->byFile.empty())
        return Ahead::kNotAhead;
    std::shared_ptr<Entry>* found = w->Find(request, text);
    if (found == nullptr)
        return Ahead::kNotAhead;
    // Whoever peeks waits for the rest: it goes to the workers now.
    w->HandOver(true);
    const int state = (*found)->state.load();
    if (state == kDone) {
        *size = (*found)->size;
        return Ahead::kMeasured;
    }
    if (state == kQueued)
        return Ahead::kQueued;
    return state == kMeasuring ? Ahead::kMeasuring : Ahead::kNotAhead;
}

void MeasureAhead::Forget(const std::string& path) {
    MeasureWorkers* w = MeasureWorkers::s_instance;
    if (w == nullptr)
        return;
    auto it = w->byFile.find(path);
    if (it == w->byFile.end())
        return;
    for (auto& entry : it->second.entries)
        w->Drop(*entry);
    w->byFile.erase(it);
}

void MeasureAhead::SetWorkerCount(unsigned count) {
    MeasureWorkers& w = MeasureWorkers::Instance();
    w.DropAll();
    w.Stop();
    w.wanted = count;
}

unsigned MeasureAhead::WorkerCount() {
    return MeasureWorkers::Instance().wanted;
}

void MeasureAhead::WaitUntilIdle() {
    MeasureWorkers* w = MeasureWorkers::s_instance;
    if (w == nullptr)
        return;
    w->HandOver(true);
    for (;;) {
        const unsigned seen = w->finished.load();
        if (w->outstanding.load() == 0)
            return;
        w->finished.wait(seen);
    }
}

void MeasureAhead::Clear() {
    if (MeasureWorkers* w = MeasureWorkers::s_instance)
        w->DropAll();
}

bool MeasureAhead::MeasureWith(FT_LibraryRec_* library, const FontRequest& request,
                               std::string_view text, TextSize* size) {
    auto face = OpenFace::OpenWith(library, request.file, 0);
    if (!face)
        return false;
    FontFace font(request);
    font.Adopt(std::move(face), request.file);
    *size = font.Measure(text);
    return true;
}

} // namespace platform
