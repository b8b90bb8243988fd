/*
 * Checks how ObjectPool creates, reuses and discards objects, mostly by comparing the exact list
 * of callbacks it made. Get takes a kept object, or creates one when none is kept, and then runs
 * the get callback. Release runs the release callback and keeps the object, or destroys it when
 * the maximum is already kept. The fixture's callbacks write to one shared list, so some tests
 * clear it midway to look at the next step alone.
 */
#include "engine/object_pool.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.hpp"

namespace engine {
namespace {

// The id follows the order of creation from 1, and the flag shows which of the get and release
// callbacks ran last.
struct Widget {
  int id = 0;
  bool active = false;
};

// Makes widgets for the pool and writes down every callback, so tests can check what the pool
// called, on which widget and in which order.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearLines();
  }

  // The callbacks capture the fixture, so a pool must not outlive the test that made it.
  ObjectPool<Widget*> MakePool(std::size_t maxKept, bool collectionCheck = true) {
    return ObjectPool<Widget*>(
        [this] {
          // The fixture owns the widgets and the destroy callback only writes a line, so a pointer
          // stays valid to compare even after the pool has destroyed its widget.
          owned_.push_back(std::make_unique<Widget>());
          // Taken after the push, so the first widget gets 1.
          owned_.back()->id = static_cast<int>(owned_.size());
          calls_.push_back("create " + std::to_string(owned_.back()->id));
          return owned_.back().get();
        },
        [this](Widget* w) {
          w->active = true;
          calls_.push_back("get " + std::to_string(w->id));
        },
        [this](Widget* w) {
          w->active = false;
          calls_.push_back("release " + std::to_string(w->id));
        },
        [this](Widget* w) { calls_.push_back("destroy " + std::to_string(w->id)); },
        collectionCheck, 4, maxKept);
  }

  std::vector<std::unique_ptr<Widget>> owned_;
  std::vector<std::string> calls_;
};

TEST_F(ObjectPoolTest, GetCreatesOnlyWhenNothingIsKept) {
  auto pool = MakePool(10);
  Widget* first = pool.Get();
  EXPECT_TRUE(first->active);
  pool.Release(first);
  EXPECT_FALSE(first->active);
  Widget* again = pool.Get();

  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->active);
  EXPECT_EQ(owned_.size(), 1u);
  EXPECT_EQ(calls_, (std::vector<std::string>{"create 1", "get 1", "release 1", "get 1"}));
}

TEST_F(ObjectPoolTest, GetHandsOutTheMostRecentlyReleasedFirst) {
  auto pool = MakePool(10);
  Widget* a = pool.Get();
  Widget* b = pool.Get();
  Widget* c = pool.Get();
  pool.Release(b);
  pool.Release(a);
  pool.Release(c);

  // The order of release was b, a, c, so the widgets come back as c, a, b whatever order they were
  // created in.
  EXPECT_EQ(pool.Get(), c);
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.Get()->id, 4) << "a fourth widget is made once the kept ones are used up";
}

TEST_F(ObjectPoolTest, ReleaseBeyondTheMaximumDestroysTheSurplus) {
  auto pool = MakePool(2);
  Widget* a = pool.Get();
  Widget* b = pool.Get();
  Widget* c = pool.Get();
  pool.Release(a);
  pool.Release(b);
  // Drops the setup calls, so that the list below shows the third release alone: the release
  // callback first, then destroy.
  calls_.clear();
  pool.Release(c);

  EXPECT_EQ(calls_, (std::vector<std::string>{"release 3", "destroy 3"}));
  EXPECT_EQ(pool.CountInactive(), 2);
  EXPECT_EQ(pool.CountAll(), 2);
  // The two kept widgets were released as a, b, so b comes out first.
  EXPECT_EQ(pool.Get(), b) << "the destroyed widget is never handed out";
  EXPECT_EQ(pool.Get(), a);
}

TEST_F(ObjectPoolTest, ZeroMaximumKeepsNothing) {
  auto pool = MakePool(0);
  Widget* a = pool.Get();
  pool.Release(a);

  EXPECT_EQ(pool.CountInactive(), 0);
  EXPECT_EQ(pool.CountAll(), 0);
  // The fixture still holds the first widget's memory, so a new widget cannot happen to get the
  // same address.
  EXPECT_NE(pool.Get(), a);
}

TEST_F(ObjectPoolTest, DoubleReleaseIsReportedAndLeavesThePoolUnchanged) {
  auto pool = MakePool(10);
  Widget* a = pool.Get();
  Widget* b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  calls_.clear();

  // b was released after a, so the check must look past the most recently kept object to find this
  // one.
  pool.Release(a);

  EXPECT_TRUE(calls_.empty()) << "no callback runs for the refused release";
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("already keeps"), std::string::npos) << Log::Lines()[0];
  EXPECT_EQ(pool.CountInactive(), 2);
  EXPECT_EQ(pool.CountActive(), 0);
  // The object is kept once, so it is handed out once.
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.Get(), a);
  // Both kept widgets are out by now, so a third is created. Had a been kept twice, it would come
  // out again here.
  EXPECT_EQ(pool.Get()->id, 3);
}

TEST_F(ObjectPoolTest, WithoutCollectionCheckADoubleReleaseIsNotLookedFor) {
  auto pool = MakePool(10, /*collectionCheck=*/false);
  Widget* a = pool.Get();
  pool.Release(a);
  pool.Release(a);

  EXPECT_TRUE(Log::Lines().empty());
  // The same widget is kept twice, so the count is 2 although only one widget was made.
  EXPECT_EQ(pool.CountInactive(), 2);
}

TEST_F(ObjectPoolTest, CountsFollowGetReleaseDestroyAndClear) {
  auto pool = MakePool(2);
  EXPECT_EQ(pool.CountAll(), 0);

  Widget* a = pool.Get();
  Widget* b = pool.Get();
  Widget* c = pool.Get();
  EXPECT_EQ(pool.CountAll(), 3);
  EXPECT_EQ(pool.CountActive(), 3);
  EXPECT_EQ(pool.CountInactive(), 0);

  pool.Release(a);
  EXPECT_EQ(pool.CountActive(), 2);
  EXPECT_EQ(pool.CountInactive(), 1);

  pool.Release(b);
  pool.Release(c);
  EXPECT_EQ(pool.CountAll(), 2) << "the surplus widget was destroyed";
  EXPECT_EQ(pool.CountActive(), 0);
  EXPECT_EQ(pool.CountInactive(), 2);

  // a and b are kept, with b on top, so this takes b and leaves widget 1 as the one that Clear
  // destroys.
  Widget* d = pool.Get();
  calls_.clear();
  pool.Clear();
  EXPECT_EQ(calls_, (std::vector<std::string>{"destroy 1"})) << "only kept widgets are destroyed";
  EXPECT_EQ(pool.CountInactive(), 0);
  // Clear leaves the widget in use alone, and it still counts until it is released.
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_EQ(pool.CountActive(), 1);

  // A widget that was out during Clear can still come back and be kept.
  pool.Release(d);
  EXPECT_EQ(pool.CountInactive(), 1);
  EXPECT_EQ(pool.CountActive(), 0);
}

TEST(ObjectPoolWithoutActionsTest, OnlyTheCreateCallbackIsNeeded) {
  int made = 0;
  // The get, release and destroy callbacks are left out, so the pool must work without calling
  // them.
  ObjectPool<int> pool([&made] { return ++made; });
  const int first = pool.Get();
  pool.Release(first);

  EXPECT_EQ(pool.Get(), first);
  // The one kept value is already out, so the create callback runs a second time.
  EXPECT_EQ(pool.Get(), 2);
}

}  // namespace
}  // namespace engine
