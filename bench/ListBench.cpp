// Times the list kit on a generated tree of a million file nodes: ranking the names once
// per scan, sorting a files list by size, name, date and kind, mirroring a selection of
// every row after a sort, and painting a table of every file at a fixed row height first
// and again after a reset. Run the release build; the window is drawn offscreen.
//
// Usage: dorvale_list_bench [RUNS]

#include "GeneratedTree.hpp"
#include "model/FileNode.hpp"
#include "widgets/CellDelegate.hpp"
#include "widgets/KeySelection.hpp"
#include "widgets/KeyedRowsModel.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/NameRanks.hpp"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using namespace dorvale;
using SteadyClock = std::chrono::steady_clock;

// A fixed reference time keeps the generated dates the same on every run: each file is dated
// between 0 and 2,000 days before it.
constexpr Timestamp now = 1'700'000'000;
// With filesPerFolder this makes 1,000 × 1,000 = 1,000,000 file nodes.
constexpr int folders = 1'000;
constexpr int filesPerFolder = 1'000;

struct Style {
    const char* prefix;
    const char* extension;
    FileKind kind;
};

// There are eight styles, so folder f takes styles[f % 8] as its main style; for example, folder 9
// gets "Document " and ".pdf".
constexpr Style styles[] = {
    {"IMG_", ".jpg", FileKind::Image},           {"Document ", ".pdf", FileKind::Document},
    {"Track ", ".m4a", FileKind::Audio},         {"Clip ", ".mov", FileKind::Video},
    {"module-", ".ts", FileKind::Code},          {"backup-", ".zip", FileKind::Archive},
    {"Installer ", ".iso", FileKind::DiskImage}, {"data_", ".bin", FileKind::Other},
};

// The seed 42 makes every run build the same tree. Sizes are log-normal plus 524,288 bytes, so no
// file is smaller than that. Names carry a random number below 100,000, so names can repeat.
std::shared_ptr<const ScanResult> makeTree() {
    GeneratedTree tree{"/home/u", now};
    std::mt19937_64 random(42);
    std::lognormal_distribution<double> sizes(13.5, 1.5);
    std::uniform_int_distribution<int> days(0, 2'000);
    for (int f = 0; f < folders; ++f) {
        const Style& style = styles[static_cast<std::size_t>(f) % std::size(styles)];
        tree.open("Folder " + std::to_string(f));
        for (int i = 0; i < filesPerFolder; ++i) {
            // Every fifth file (i % 5 == 0) takes styles[i % 8] instead of its folder's style. For
            // example, i = 10 gives "Track " and ".m4a", so each folder mixes kinds.
            const Style& own =
                i % 5 == 0 ? styles[static_cast<std::size_t>(i) % std::size(styles)] : style;
            tree.file(std::string(own.prefix) + std::to_string(random() % 100'000) + own.extension,
                      static_cast<std::int64_t>(sizes(random)) + 524'288,
                      now - days(random) * secondsPerDay, own.kind);
        }
        tree.close();
    }
    return tree.finish();
}

// These values are the column indices, in the same order as the headers the constructor passes.
enum Column { Name, Size, Modified, Kind };

// The files table of a scan, as a screen would declare it.
class FilesModel final : public KeyedRowsModel<const FileNode*, const FileNode*> {
public:
    FilesModel(std::shared_ptr<const ScanResult> scan, std::shared_ptr<const NameRanks> ranks)
        : KeyedRowsModel({{QStringLiteral("Name")},
                          {QStringLiteral("Size"), true, Qt::AlignRight | Qt::AlignVCenter},
                          {QStringLiteral("Modified")},
                          {QStringLiteral("Kind")}})
        , m_scan(std::move(scan))
        , m_ranks(std::move(ranks)) {}

    // The largest size is found before setRows, so LargestSizeRole reports the maximum for the
    // rows just set.
    void rebuild() {
        m_largest = 0;
        for (const FileNode* node : m_scan->files) {
            m_largest = std::max(m_largest, node->size());
        }
        setRows(m_scan->files);
    }

protected:
    // The node pointer is its own key, so a key keeps naming the same file after any sort.
    const FileNode* keyOf(const FileNode* const& node) const override { return node; }

    // The result has one key per row, in the current rows() order. Name sorts compare precomputed
    // ranks rather than strings. The default case covers Kind and any other column.
    std::vector<std::int64_t> sortKeys(int column) const override {
        std::vector<std::int64_t> keys;
        keys.reserve(rows().size());
        for (const FileNode* node : rows()) {
            switch (column) {
            case Name:
                keys.push_back(m_ranks->rankOf(node));
                break;
            case Size:
                keys.push_back(node->size());
                break;
            case Modified:
                keys.push_back(static_cast<std::int64_t>(node->modified()));
                break;
            default:
                keys.push_back(static_cast<std::int64_t>(node->kind()));
            }
        }
        return keys;
    }

    // The Size column has no display text: it answers only SizeRole and LargestSizeRole, for the
    // delegate main sets on that column. Other columns answer only DisplayRole.
    QVariant cellData(std::size_t index, int column, int role) const override {
        const FileNode* node = source(index);
        if (column == Size) {
            switch (role) {
            case SizeRole:
                return QVariant::fromValue(node->size());
            case LargestSizeRole:
                return QVariant::fromValue(m_largest);
            default:
                return {};
            }
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (column) {
        case Name:
            // The string is built from a pointer and a length, so the name does not need a
            // terminating null.
            return QString::fromUtf8(node->name().data(),
                                     static_cast<qsizetype>(node->name().size()));
        case Modified:
            // Modified returns raw seconds and Kind returns its enum as an int; nothing is
            // formatted here.
            return static_cast<qint64>(node->modified());
        default:
            return static_cast<int>(node->kind());
        }
    }

private:
    std::shared_ptr<const ScanResult> m_scan;
    std::shared_ptr<const NameRanks> m_ranks;
    std::int64_t m_largest = 0;
};

// The timespec is folded into milliseconds; for example, 2 s plus 500,000,000 ns gives 2,000 + 500
// = 2,500 ms.
double processorMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Prints the median, least and greatest wall time of `runs` runs of `work`, each after an
// untimed `prepare`, and the median processor time of the calling thread and of the whole
// process (which counts the pool's threads too): on a busy machine the wall time includes
// waiting to be scheduled.
template <typename Prepare, typename Work>
void timeAfter(const char* what, int runs, Prepare prepare, Work work) {
    std::vector<double> wall;
    std::vector<double> thread;
    std::vector<double> process;
    // prepare runs before the clocks are read, so its cost stays out of all three figures.
    for (int run = 0; run < runs; ++run) {
        prepare();
        const auto start = SteadyClock::now();
        const double threadStart = processorMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const double processStart = processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        work();
        process.push_back(processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart);
        thread.push_back(processorMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadStart);
        wall.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    }
    // The lambda sorts in place, so once median(wall) has run, front and back are the least and
    // greatest wall times. With 7 runs it takes index 3; with 4 runs it takes index 2, the upper
    // middle.
    const auto median = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double wallMedian = median(wall);
    std::printf("  %-36s median %7.2f ms, min %7.2f ms, max %7.2f ms; processor: thread %7.2f "
                "ms, process %7.2f ms\n",
                what, wallMedian, wall.front(), wall.back(), median(thread), median(process));
}

// time is timeAfter with nothing to prepare.
template <typename Work>
void time(const char* what, int runs, Work work) {
    timeAfter(
        what, runs, [] {}, work);
}

} // namespace

int main(int argc, char** argv) {
    // The platform is set before QApplication is built, because the application reads it when it
    // starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Runs default to 7. An argument that is not a number, or is zero, gives 0 from atoi and is
    // raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    const auto built = SteadyClock::now();
    const std::shared_ptr<const ScanResult> scan = makeTree();
    std::printf("%zu file nodes, generated in %.2f s\n", scan->files.size(),
                std::chrono::duration<double>(SteadyClock::now() - built).count());

    std::shared_ptr<const NameRanks> ranks;
    NameRanks::Names names;
    // Collecting the names and ranking them are timed apart. The ranks kept are the ones built
    // from the last run's names.
    time("names taken", runs, [&] { names = NameRanks::namesOf(*scan); });
    time("name ranks (pool)", runs,
         [&] { ranks = std::make_shared<const NameRanks>(NameRanks::ofNames(names)); });

    // The model gets the finished ranks, and rebuild sets its rows before any sort.
    FilesModel model(scan, ranks);
    model.rebuild();
    // Each sort starts from the order the previous run left. Every run after the first therefore
    // sorts rows already in that order.
    time("sort by size, descending", runs, [&] { model.sort(Size, Qt::DescendingOrder); });
    time("sort by name rank", runs, [&] { model.sort(Name, Qt::AscendingOrder); });
    time("sort by date, descending", runs, [&] { model.sort(Modified, Qt::DescendingOrder); });
    time("sort by kind", runs, [&] { model.sort(Kind, Qt::AscendingOrder); });

    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed height for every row means the view does not have to measure each of the million
    // rows.
    view.verticalHeader()->setDefaultSectionSize(NameDelegate::rowHeight(view.font()));
    view.verticalHeader()->hide();
    // The delegate is parented to the view, so the view owns it.
    view.setItemDelegateForColumn(Size, new SizeBarDelegate(&view));
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(1200, 800);
    auto* selection =
        new KeySelection<const FileNode*, const FileNode*>(model, *view.selectionModel());
    // Every file's key is selected, so the mirror below covers all 1,000,000 rows.
    selection->setKeys({scan->files.begin(), scan->files.end()});
    // The ascending size sort reorders the rows before each mirror; the next line times mirror on
    // its own, without a sort before it.
    time("select all, mirrored after a sort", runs, [&] {
        model.sort(Size, Qt::AscendingOrder);
        selection->mirror();
    });
    time("  of which the mirroring", runs, [&] { selection->mirror(); });
    // The selection is cleared before the paint timings.
    selection->clear();

    view.show();
    // This is timed once, because only the first grab is a first paint.
    time("first paint of 1,000,000 rows", 1, [&] { (void)view.grab(); });
    // rebuild calls setRows again, so every grab here paints right after a reset. Below, rebuild
    // moves into the untimed prepare step, which leaves the repaint timed alone.
    time("repaint after a reset", runs, [&] {
        model.rebuild();
        (void)view.grab();
    });
    timeAfter(
        "  of which the repaint", runs, [&] { model.rebuild(); }, [&] { (void)view.grab(); });
    return 0;
}
