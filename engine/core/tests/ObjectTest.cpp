/*
 * Tests the base object and the Ref that points to it without keeping it alive. A Ref has three
 * states here: never assigned, pointing to a live object, and assigned but destroyed. The first
 * and last both read as null, and IsAssigned and IsDestroyed tell them apart. Most assets are held
 * in a shared_ptr, so that a test can still look at an object after Destroy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/Object.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

class Asset : public Object {
public:
    using Object::Object;
};

class DerivedAsset : public Asset {
public:
    using Asset::Asset;
    int value = 7;
};

} // namespace

TEST(ObjectTest, InstanceIdsAreUniqueAndNamesSettable) {
    Asset a("a");
    Asset b;
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    EXPECT_NE(a.GetInstanceID(), 0);
    EXPECT_EQ(a.name(), "a");
    b.SetName("b");
    EXPECT_EQ(b.name(), "b");
    EXPECT_TRUE(a.IsAlive());
}

TEST(ObjectTest, RefTellsNeverSetFromDestroyed) {
    Ref<Asset> never;
    EXPECT_FALSE(never);
    EXPECT_TRUE(never == nullptr);
    EXPECT_FALSE(never.IsAssigned());
    EXPECT_FALSE(never.IsDestroyed());
    EXPECT_THROW((void)never->name(), NullReferenceException);

    auto asset = std::make_shared<Asset>("tex");
    Ref<Asset> ref(asset);
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->name(), "tex");
    EXPECT_TRUE(ref.IsAssigned());
    EXPECT_FALSE(ref.IsDestroyed());

    // The shared_ptr still owns the memory, so the object can be asked afterwards; it only counts
    // as dead.
    Destroy(asset.get());
    EXPECT_FALSE(asset->IsAlive());
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref.IsAssigned());
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_THROW((void)ref->name(), NullReferenceException);
}

TEST(ObjectTest, RefReadsNullWhenTheOwnerFreesTheObject) {
    auto asset = std::make_shared<Asset>("a");
    Ref<Asset> ref(asset);
    // No Destroy is called here; losing the last owner alone makes the ref read null.
    asset.reset();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
}

TEST(ObjectTest, RefConvertsToBaseAndCastsBack) {
    auto asset = std::make_shared<DerivedAsset>("d");
    Ref<DerivedAsset> derived(asset);
    Ref<Object> base = derived;
    EXPECT_TRUE(base == derived);
    EXPECT_TRUE(derived == base);
    EXPECT_EQ(base.As<DerivedAsset>()->value, 7);
    // A cast to a type the object does not have gives a null ref.
    EXPECT_FALSE(Ref<Object>(std::make_shared<Asset>()).As<DerivedAsset>());

    EXPECT_FALSE(Ref<Asset>(asset) == Ref<Asset>(std::make_shared<Asset>()));
    EXPECT_TRUE(derived == asset.get());
}

TEST(ObjectTest, DelayedDestroyRunsWhenItsTimeComes) {
    auto asset = std::make_shared<Asset>();
    Destroy(asset.get(), 1.0f);
    EXPECT_TRUE(asset->IsAlive());
    // 0.5 is before the due time of 1.0, so the object stays until the pass at 1.0.
    Object::ProcessPendingDestroys(0.5);
    EXPECT_TRUE(asset->IsAlive());
    Object::ProcessPendingDestroys(1.0);
    EXPECT_FALSE(asset->IsAlive());
}

TEST(ObjectTest, DestroyIgnoresNullAndDestroyedObjects) {
    Destroy(nullptr);
    DestroyImmediate(nullptr);
    auto asset = std::make_shared<Asset>();
    DestroyImmediate(asset.get());
    Destroy(asset.get());
    EXPECT_FALSE(asset->IsAlive());
}

TEST(ObjectTest, RefsCopyAcrossThreads) {
    auto asset = std::make_shared<Asset>();
    Ref<Asset> ref(asset);
    // The worker holds its own copy of the ref and makes more while this thread destroys the
    // asset.
    std::thread worker([ref] {
        for (int i = 0; i < 1000; ++i) {
            Ref<Asset> copy = ref;
            (void)copy.IsDestroyed();
        }
    });
    Destroy(asset.get());
    worker.join();
    EXPECT_TRUE(ref.IsDestroyed());
}
