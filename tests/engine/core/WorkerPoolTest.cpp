#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

struct Case {
    int threads, count, grain;
};

// Every item is visited once, by a worker index in range that no other chunk holds at the
// same time.
TEST(WorkerPoolTest, VisitsEveryItemOnceWithExclusiveWorkerIndices) {
    for (const Case c : {Case{1, 1000, 7}, Case{4, 1000, 7}, Case{4, 3, 10}, Case{3, 1, 1},
                         Case{8, 100000, 64}, Case{2, 129, 128}}) {
        WorkerPool pool(c.threads);
        ASSERT_EQ(pool.Threads(), c.threads);
        std::vector<std::atomic<int>> visits(static_cast<size_t>(c.count));
        std::vector<std::atomic<int>> holding(static_cast<size_t>(c.threads));
        std::atomic<int> bad{0};
        pool.ParallelFor(c.count, c.grain, [&](int begin, int end, int worker) {
            if (worker < 0 || worker >= c.threads || end - begin > c.grain || begin >= end) {
                ++bad;
                return;
            }
            if (holding[static_cast<size_t>(worker)].fetch_add(1) != 0) ++bad;
            for (int i = begin; i < end; ++i) ++visits[static_cast<size_t>(i)];
            holding[static_cast<size_t>(worker)].fetch_sub(1);
        });
        EXPECT_EQ(bad.load(), 0) << c.threads << " threads, " << c.count << " items";
        int wrong = 0;
        for (const auto& v : visits) wrong += v.load() != 1;
        EXPECT_EQ(wrong, 0) << c.threads << " threads, " << c.count << " items";
    }
}

// Short passes one after another: a worker that wakes late must neither miss a pass nor
// work on a finished one.
TEST(WorkerPoolTest, ManyShortPassesInARowAllComplete) {
    WorkerPool pool(4);
    std::atomic<long> sum{0};
    long expected = 0;
    for (int pass = 0; pass < 5000; ++pass) {
        const int count = 2 + pass % 37;
        pool.ParallelFor(count, 1, [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) sum += i + 1;
        });
        expected += static_cast<long>(count) * (count + 1) / 2;
        ASSERT_EQ(sum.load(), expected) << "pass " << pass;
    }
}

TEST(WorkerPoolTest, OneThreadOrANestedPassRunsInlineOnTheCallingThread) {
    WorkerPool single(1);
    const std::thread::id caller = std::this_thread::get_id();
    bool inline_ = true;
    single.ParallelFor(100, 3, [&](int, int, int worker) {
        inline_ = inline_ && worker == 0 && std::this_thread::get_id() == caller;
    });
    EXPECT_TRUE(inline_);

    WorkerPool pool(4);
    std::atomic<int> mismatches{0}, inner{0};
    pool.ParallelFor(64, 1, [&](int, int, int outer) {
        const std::thread::id self = std::this_thread::get_id();
        pool.ParallelFor(10, 2, [&](int begin, int end, int worker) {
            if (worker != outer || std::this_thread::get_id() != self) ++mismatches;
            inner += end - begin;
        });
    });
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(inner.load(), 640);
}

TEST(WorkerPoolTest, ThreadCountsAreClampedAndCanChange) {
    WorkerPool pool(0);
    EXPECT_EQ(pool.Threads(), 1);
    pool.SetThreads(3);
    EXPECT_EQ(pool.Threads(), 3);
    std::atomic<int> n{0};
    pool.ParallelFor(1000, 10, [&](int begin, int end, int) { n += end - begin; });
    EXPECT_EQ(n.load(), 1000);
    pool.SetThreads(1000);
    EXPECT_EQ(pool.Threads(), 64);
    pool.SetThreads(1);
    EXPECT_EQ(pool.Threads(), 1);
}

// A child process (the simulator forks its battle runners) has none of the parent's workers:
// its passes still cover every item, and leaving it does not wait for threads it lacks.
TEST(WorkerPoolTest, WorksInAForkedChildAndLetsItExit) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator is not safe across a fork from a process with running
    // threads: the child's new threads can wait forever on a lock copied in its held state.
    GTEST_SKIP() << "fork with live threads is not supported under AddressSanitizer";
#endif
    auto pool = std::make_unique<WorkerPool>(4);
    std::atomic<int> warm{0};
    pool->ParallelFor(100, 5, [&](int begin, int end, int) { warm += end - begin; });
    ASSERT_EQ(warm.load(), 100);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        {
            WorkerPool own(2);
            for (WorkerPool* p : {pool.get(), &own}) {
                std::atomic<int> n{0};
                p->ParallelFor(1000, 7, [&](int begin, int end, int) { n += end - begin; });
                if (n.load() != 1000) code = 2;
            }
        }
        pool.reset(); // the copy of the parent's pool must not wait for the parent's threads
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(WorkerPoolTest, DefaultThreadsReadsTheEnvironmentAndRejectsNonsense) {
    const char* saved = std::getenv("BS_THREADS");
    const std::string keep = saved ? saved : "";
    setenv("BS_THREADS", "3", 1);
    EXPECT_EQ(WorkerPool::DefaultThreads(), 3);
    unsetenv("BS_THREADS");
    const int fallback = WorkerPool::DefaultThreads();
    EXPECT_GE(fallback, 1);
    EXPECT_LE(fallback, 4);
    for (const char* bad : {"0", "65", "2x", "-1", "many"}) {
        setenv("BS_THREADS", bad, 1);
        EXPECT_EQ(WorkerPool::DefaultThreads(), fallback) << bad;
    }
    if (saved)
        setenv("BS_THREADS", keep.c_str(), 1);
    else
        unsetenv("BS_THREADS");
}

} // namespace
} // namespace eng
