/*
 * Checks both pools with a template whose component numbers itself as it wakes, so a test can tell
 * which copy it was handed and in what order copies were made. The fixture zeroes that counter,
 * loads a scene with one off-centre holder object and passes the holder's transform to each pool
 * as the parent. The child count of the holder then shows how many instances really exist,
 * including after a constructor has thrown.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/testing/EngineFixture.h"
#include "services/utils/pool/ObjectPoolArray.h"
#include "services/utils/pool/ObjectPoolQueue.h"

using Engine::GameObject;
using Engine::Vector3;
using ORVANE::Utils::Pool::ObjectPoolArray;
using ORVANE::Utils::Pool::ObjectPoolQueue;

namespace {

class Card : public Engine::Behaviour {
public:
    // Shared by all cards and kept between tests, so SetUp must zero it or the expected numbers
    // would drift.
    static inline int made = 0;
    int number = 0;

protected:
    // Numbers follow the order of waking: a pool that makes three copies gets cards 0, 1 and 2.
    void Awake() override { number = made++; }
};

// A card template placed away from the origin and rotated, as an authored template would be.
Engine::Template CardTemplate() {
    return Engine::Template([](Engine::Transform* parent) {
        GameObject* root = GameObject::Create("Card", parent);
        // A non-zero pose is needed here: with a template already at the origin, the pose check
        // would pass even if CreateObject reset nothing.
        root->transform()->SetLocalPosition(Vector3(5, 6, 7));
        root->transform()->SetLocalEulerAngles(Vector3(0, 0, 30));
        root->AddComponent<Card>();
        return root;
    });
}

class ObjectPoolTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        Card::made = 0;
        LoadScene("Pools", [] {
            GameObject* holder = GameObject::Create("holder");
            // With the holder at x = 100, world and local origin differ. A copy at the world
            // origin has local x = -100, so resetting the local position instead would be noticed.
            holder->transform()->SetPosition(Vector3(100, 0, 0));
        });
        parent = GameObject::Find("holder")->transform();
    }
    Engine::Transform* parent = nullptr;
};

} // namespace

TEST_F(ObjectPoolTest, CopiesStartInactiveAtTheWorldOriginUnderTheParent) {
    ObjectPoolQueue<Card> pool(CardTemplate(), 2, parent);
    EXPECT_EQ(parent->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Neither copy is returned, so the second pass gets the other spare rather than the same
        // one again.
        Card* card = pool.GetObject();
        EXPECT_EQ(card->transform()->parent(), parent);
        EXPECT_FALSE(card->gameObject()->activeSelf());
        EXPECT_LT(Vector3::Distance(card->transform()->position(), Vector3::zero()), 1e-4f);
        EXPECT_LT(Engine::Quaternion::Angle(card->transform()->rotation(), Engine::Quaternion::identity()), 1e-3f);
    }
}

// Nothing is returned during the five takes, yet the fourth gives card 0 again: the array cycles
// through a fixed set and may hand out a copy that is still in use.
TEST_F(ObjectPoolTest, ArrayHandsOutCopiesInTurnWhateverWasReturned) {
    ObjectPoolArray<Card> pool(CardTemplate(), 3, parent);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.Index(), -1);
    int seen[5];
    for (int& number : seen) {
        number = pool.GetObject()->number;
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(seen[4], 1);
    // The sixth take continues the cycle: 5 % 3 = 2.
    Card* prepared = pool.PrepareObject();
    EXPECT_EQ(prepared->number, 2);
    EXPECT_TRUE(prepared->gameObject()->activeSelf());
    pool.ReturnObject(prepared);
    EXPECT_FALSE(prepared->gameObject()->activeSelf());
}

TEST_F(ObjectPoolTest, ArrayOfFewerThanOneCopyIsRefused) {
    EXPECT_THROW(ObjectPoolArray<Card>(CardTemplate(), 0, parent), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ObjectPoolArray<Card>(CardTemplate(), -2, parent), Engine::ArgumentOutOfRangeException);
    // The size is refused before any copy is made, so the holder stays empty.
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(ObjectPoolTest, QueueGrowsWhenEmptyAndTakesEveryCopyBack) {
    ObjectPoolQueue<Card> pool(CardTemplate(), 2, parent);
    Card* a = pool.GetObject();
    Card* b = pool.GetObject();
    // Both spares are out, so this take makes a third copy, and PrepareObject also activates it.
    Card* c = pool.PrepareObject();
    EXPECT_EQ(a->number, 0);
    EXPECT_EQ(b->number, 1);
    EXPECT_EQ(c->number, 2);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    // Length counts copies ever made, Count only those waiting, so they differ while copies are
    // out.
    EXPECT_EQ(pool.Length(), 3);
    EXPECT_EQ(pool.Count(), 0);
    pool.ReturnObject(c);
    pool.ReturnObject(a);
    // The ring was built with two slots, which c and a have filled. This return makes it grow to
    // four, and the order must survive that.
    pool.ReturnObject(b);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    // Oldest return first.
    EXPECT_EQ(pool.GetObject(), c);
    EXPECT_EQ(pool.GetObject(), a);
}

TEST_F(ObjectPoolTest, QueueDropsCopiesDestroyedWhileTheyWaited) {
    ObjectPoolQueue<Card> pool(CardTemplate(), 2, parent);
    // Card 0 is destroyed while it is out, so it never gets back into the queue.
    Engine::Destroy(pool.GetObject()->gameObject());
    Card* second = pool.GetObject();
    pool.ReturnObject(second);
    // Card 1 is destroyed after its return, so the queue still holds a reference to it that now
    // goes dead.
    Engine::Destroy(second->gameObject());
    Step();
    // The only spare is gone: a new copy is made.
    Card* next = pool.GetObject();
    ASSERT_NE(next, nullptr);
    // Cards 0 and 1 came from the constructor, so the replacement is number 2. Length is 3 because
    // destroyed copies still count as made.
    EXPECT_EQ(next->number, 2);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.Length(), 3);
    // A destroyed copy given back is not kept.
    Engine::Ref<Card> gone(next);
    // The reference must be taken before this, while the card is alive; after the step it tests as
    // null and ReturnObject leaves early.
    Engine::Destroy(next->gameObject());
    Step();
    pool.ReturnObject(gone);
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(ObjectPoolTest, TemplateWithoutTheComponentOnItsRootIsAnError) {
    Engine::Template bare([](Engine::Transform* p) { return GameObject::Create("Bare", p); });
    EXPECT_THROW(ObjectPoolQueue<Card>(bare, 1, parent), Engine::ArgumentException);
    // No step is needed first, because CreateObject removes the faulty instance immediately,
    // before it throws.
    EXPECT_EQ(parent->childCount(), 0);
}
