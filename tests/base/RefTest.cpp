/*
 * Tests reference counting and the autorelease pool through objects that write to a log when
 * destroyed. A new object starts with one reference; autorelease hands it to the shared pool, and
 * drain gives it up, destroying what nobody else holds. The tests share one pool, so the fixture
 * drains it before and after each of them.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv {
namespace {

// Records its own destruction so the tests can see exactly when the last reference went.
class Probe : public Ref {
public:
    explicit Probe(std::vector<int>* log, int id = 0) : _log(log), _id(id) {}
    ~Probe() override { _log->push_back(_id); }
    static Probe* create(std::vector<int>* log, int id = 0) {
        auto* p = new Probe(log, id);
        p->autorelease();
        return p;
    }

private:
    std::vector<int>* _log;
    int _id;
};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override { AutoreleasePool::getInstance().drain(); }
    // Runs while destroyed still exists; a probe left in the pool would otherwise write through a
    // dangling pointer at a later drain.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
    std::vector<int> destroyed;
};

TEST_F(RefTest, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
    Probe* loose = Probe::create(&destroyed, 1);
    Probe* kept = Probe::create(&destroyed, 2);
    kept->retain();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(loose));
    EXPECT_EQ(loose->getReferenceCount(), 1u);

    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(destroyed, (std::vector<int>{1}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);

    kept->release();
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
}

TEST_F(RefTest, RefPtrHoldsOneReferencePerHandle) {
    // The pool's reference counts too: 1 here, then 2 with a and 3 with b. Moving b into c leaves
    // 3, reset gives 2, and the drain leaves a as the last holder.
    Probe* p = Probe::create(&destroyed);
    {
        RefPtr<Probe> a(p);
        EXPECT_EQ(p->getReferenceCount(), 2u);
        RefPtr<Probe> b = a;
        EXPECT_EQ(p->getReferenceCount(), 3u);
        RefPtr<Probe> c = std::move(b);
        EXPECT_EQ(p->getReferenceCount(), 3u);
        EXPECT_FALSE(b);
        c.reset();
        EXPECT_EQ(p->getReferenceCount(), 2u);
        AutoreleasePool::getInstance().drain();
        EXPECT_TRUE(destroyed.empty());
        EXPECT_EQ(a.get(), p);
        a = RefPtr<Probe>();  // assignment releases the old object
    }
    // Exactly one entry: the emptied a must not release again when it leaves the scope.
    EXPECT_EQ(destroyed.size(), 1u);
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    // A destructor that creates (and autoreleases) another object, as a node's clean-up might.
    class Chain : public Ref {
    public:
        Chain(std::vector<int>* log, int left) : _log(log), _left(left) {}
        ~Chain() override {
            _log->push_back(_left);
            // Runs inside the drain that is destroying this object, so the pool gains an entry
            // while it is being emptied. A drain that also handled newcomers would log 2, 1, 0 at
            // once.
            if (_left > 0) (new Chain(_log, _left - 1))->autorelease();
        }

    private:
        std::vector<int>* _log;
        int _left;
    };
    (new Chain(&destroyed, 2))->autorelease();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(destroyed, (std::vector<int>{2}));
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 1u);
    AutoreleasePool::getInstance().drain();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(destroyed, (std::vector<int>{2, 1, 0}));
}

}  // namespace
}  // namespace rv
