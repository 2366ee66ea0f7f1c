/*
 * Drives the object pools through their manager on a headless app and compares what they hold with
 * what was asked of them. The Pools fixture writes small templates into a scratch folder, places
 * the manager in the scene and points the probes at its own journal. Spawning moves an object from
 * a pool's `poolQueue` (idle) to its `spawnPoolList` (out), or makes a new one, and despawning
 * moves it back. Tests read both containers directly, and step a frame after destroying something
 * before they look at the result. A second, smaller fixture checks how the resource loaders cache.
 */
#include <gtest/gtest.h>

#include "engine/assets/text_asset.h"
#include "engine/log/log.h"
#include "engine/templates/component_registry.h"
#include "src/pools/object_pool_manager.h"
#include "src/pools/pool_label.h"
#include "src/pools/pool_object_base.h"
#include "src/pools/res_manager.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using VellFramework::ObjectPoolManager;

// Writes its pool life into a shared list.
class PoolProbe : public engine::Behaviour, public IPoolObjectBase {
public:
    // Static because the registry builds probes from template files, where no list can be handed
    // in. The fixture lends its own journal, and while this is null the notes are dropped.
    static inline std::vector<std::string>* journal = nullptr;
    void OnInstant() override { Note("instant"); }
    // Records the active state at the moment of the call, so a journal shows on which side of the
    // activation each hook ran.
    void OnSpawnBefore() override { Note("before:" + std::string(Object().ActiveSelf() ? "on" : "off")); }
    void OnSpawnEnd() override { Note("end:" + std::string(Object().ActiveSelf() ? "on" : "off")); }
    void OnDeSpawn() override { Note("despawn"); }

private:
    void Note(const std::string& what) {
        if (journal) {
            journal->push_back(what);
        }
    }
};

class Pools : public test_support::AppFixture {
protected:
    // The order matters: singletons of an earlier test are reset before the new manager is made,
    // and the probe type is registered before a template naming it is spawned. Coin carries a
    // probe and Gem has none, so spawning gems leaves the journal empty.
    Pools() : AppFixture(test_support::Content::Scratch) {
        VellFramework::MonoSingletonRegistry::ResetAll();
        engine::ComponentRegistry::Global().Register<PoolProbe>("PoolProbe");
        PoolProbe::journal = &journal;
        WriteContent("templates/Effects/Coin.json",
                     R"({"name": "Coin", "components": [{"type": "PoolProbe"}]})");
        WriteContent("templates/Gem.json", R"({"name": "Gem"})");
        Scene().CreateObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
    }
    // The journal dies with the fixture while the static pointer would live on. The app is already
    // gone by now, as TearDown runs before the destructor.
    ~Pools() override { PoolProbe::journal = nullptr; }

    ObjectPoolManager& Manager() { return *ObjectPoolManager::VInstance(); }
    // Turns a refused spawn into a null object, so tests can compare the result directly. Tests
    // that want an object to stay out keep the negative default of `delay`.
    engine::SceneObject* Spawn(const std::string& path, const Vector3& at = {}, float delay = -1) {
        engine::Transform* spawned = Manager().Spawn(path, at, Quaternion::Identity(), delay);
        return spawned ? &spawned->Object() : nullptr;
    }
    // Compares the path alone, so of several pools with one path it finds the first. An unknown
    // path throws, which fails the test with a message.
    ObjectPool& PoolOf(const std::string& path) {
        for (auto& [label, pool] : Manager().objectPoolDic) {
            if (label.Path == path) {
                return *pool;
            }
        }
        throw std::logic_error("no pool for " + path);
    }

    std::vector<std::string> journal;
};

TEST_F(Pools, FirstSpawnMakesAPoolNamedAfterThePath) {
    // Takes index 0, so that the coin's pool has to show a different index, 1.
    Spawn("Gem");
    engine::SceneObject* coin = Spawn("Effects/Coin", {1, 2, 3});
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(Manager().objectPoolDic.size(), 2u);
    const Label& label = Manager().objectPoolDic[1].first;
    // The label holds the last part of the path, the full path and the pool's position in
    // `objectPoolDic`.
    EXPECT_EQ(label, (Label{"Coin", "Effects/Coin", 1}));
    EXPECT_EQ(coin->GetComponent<PoolLabel>()->label, label);
    EXPECT_EQ(PoolOf("Effects/Coin").Object().Name(), "Effects/Coin");
    EXPECT_EQ(PoolOf("Effects/Coin").GetTransform().Parent(), &Manager().GetTransform());
    EXPECT_EQ(coin->GetTransform().Position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(coin->ActiveSelf());
    // The object is still inactive in the second hook and active in the third.
    EXPECT_EQ(journal, (std::vector<std::string>{"instant", "before:off", "end:on"}));

    Spawn("Effects/Coin");
    EXPECT_EQ(Manager().objectPoolDic.size(), 2u);
    // Everything up to the last slash goes, which leaves "c.d.e", and then the part from the last
    // dot on. Earlier dots stay.
    EXPECT_EQ(ObjectPoolManager::NameFromPath("a.b/c.d.e"), "c.d");
}

TEST_F(Pools, IdleObjectsComeBackInTheOrderTheyWereReturned) {
    engine::SceneObject* a = Spawn("Gem");
    engine::SceneObject* b = Spawn("Gem");
    // Returned in the reverse of the spawn order, so the checks below can tell a queue ordered by
    // return from one ordered by creation.
    Manager().DeSpawn(*b);
    Manager().DeSpawn(*a);
    Manager().DeSpawn(*a);  // twice: nothing more
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->GetTransform().Parent(), &PoolOf("Gem").GetTransform());
    EXPECT_EQ(PoolOf("Gem").poolQueue.size(), 2u);
    EXPECT_EQ(Spawn("Gem"), b);
    EXPECT_EQ(Spawn("Gem"), a);
    EXPECT_NE(Spawn("Gem"), nullptr);  // none idle: a new one
    EXPECT_EQ(PoolOf("Gem").spawnPoolList.size(), 3u);
}

TEST_F(Pools, TheCapCountsIdleObjectsToo) {
    engine::LogCapture log;
    // The pool now holds two idle objects and none out. With a cap of 2 the next spawn is refused,
    // although an idle object is waiting.
    Manager().AddPoolObjectNumberTo("Gem", 2);
    PoolOf("Gem").maxQuantity = 2;
    EXPECT_EQ(Spawn("Gem"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "已经超过该池的最大对象数"), 1);

    // With room again, the first two of the four spawns use up the idle gems and the other two
    // make new ones.
    PoolOf("Gem").maxQuantity = 100;
    for (int i = 0; i < 4; ++i) {
        Spawn("Gem");
    }
    Manager().AddPoolObjectNumberTo("Gem", 3);  // 0 idle, 4 out: makes 3
    // One gem comes back: 3 + 1 = 4 idle and 3 out.
    Manager().DeSpawn(*PoolOf("Gem").spawnPoolList.front());
    EXPECT_EQ(PoolOf("Gem").poolQueue.size(), 4u);
    // The number is a target for idle objects, not an amount to add: with 4 idle, asking for 5
    // makes one more. The three that are out don't count towards it.
    Manager().AddPoolObjectNumberTo("Gem", 5);
    EXPECT_EQ(PoolOf("Gem").poolQueue.size(), 5u);
    EXPECT_EQ(PoolOf("Gem").spawnPoolList.size(), 3u);
}

TEST_F(Pools, ObjectsDestroyedWithTheirParentStopCountingAgainstTheCap) {
    engine::SceneObject& holder = Scene().CreateObject("Holder");
    // Asking for no objects still creates the pool, so its cap can be set before the first spawn.
    Manager().AddPoolObjectNumberTo("Gem", 0);
    PoolOf("Gem").maxQuantity = 2;
    ASSERT_NE(Manager().Spawn("Gem", {}, Quaternion::Identity(), &holder.GetTransform()), nullptr);
    ASSERT_NE(Manager().Spawn("Gem", {}, Quaternion::Identity(), &holder.GetTransform()), nullptr);
    engine::Destroy(holder);
    StepFrames(1);
    // Two gems were out under a cap of 2, so this spawn succeeds only if the destroyed ones are no
    // longer counted.
    EXPECT_NE(Spawn("Gem"), nullptr) << "the two gems went with their holder";
    EXPECT_EQ(PoolOf("Gem").spawnPoolList.size(), 1u);
}

// Spawn and despawn find an object's entry through its label; the order of the list must not suffer.
TEST_F(Pools, ManyObjectsOutKeepTheOrderTheyWereHandedOut) {
    engine::LogCapture log;
    engine::Transform& holder = Scene().CreateObject("Holder").GetTransform();
    std::vector<engine::Ref<engine::SceneObject>> spawned;
    for (int i = 0; i < 1000; ++i) {
        engine::Transform* parent = i % 10 == 0 ? &holder : nullptr;  // these go with the holder
        spawned.emplace_back(&Manager().Spawn("Gem", {}, Quaternion::Identity(), parent)->Object());
    }
    std::vector<engine::Ref<engine::SceneObject>> despawned;
    // Goes backwards so that objects leave from all over the list, not from its front. The
    // multiples of 3 that aren't multiples of 10 are returned: 999, 996, 993, then 987, and so on,
    // 300 in all.
    for (int i = 999; i >= 0; --i) {
        if (i % 3 == 0 && i % 10 != 0) {
            Manager().DeSpawn(*spawned[i]);
            Manager().DeSpawn(*spawned[i]);  // twice: nothing more
            despawned.push_back(spawned[i]);
        }
    }
    // Takes the 100 objects with an index divisible by 10 along with it.
    engine::Destroy(holder.Object());
    StepFrames(1);

    std::vector<engine::Ref<engine::SceneObject>> stillOut;
    for (int i = 0; i < 1000; ++i) {
        // What is left is 1000 - 300 - 100 = 600 objects, collected in the order they were
        // spawned.
        if (i % 3 != 0 && i % 10 != 0) {
            stillOut.push_back(spawned[i]);
        }
    }
    ObjectPool& pool = PoolOf("Gem");
    EXPECT_EQ(
        std::vector<engine::Ref<engine::SceneObject>>(pool.spawnPoolList.begin(), pool.spawnPoolList.end()),
        stillOut);

    Manager().DeSpawnAll("Gem");
    EXPECT_TRUE(pool.spawnPoolList.empty());
    std::vector<engine::Ref<engine::SceneObject>> expectedIdle = despawned;
    // Returning everything at once appends the 600 behind the 300 already idle, in the order they
    // were handed out.
    expectedIdle.insert(expectedIdle.end(), stillOut.begin(), stillOut.end());
    EXPECT_EQ(std::vector<engine::Ref<engine::SceneObject>>(pool.poolQueue.begin(), pool.poolQueue.end()),
              expectedIdle);

    // With 900 idle and none out, a cap of 900 is exactly reached and the next spawn is refused.
    pool.maxQuantity = static_cast<int>(expectedIdle.size());
    EXPECT_EQ(Spawn("Gem"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "已经超过该池的最大对象数"), 1);
    // The refusal is the only line: the repeated returns and the destroyed objects must not log
    // anything.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Taking the label off an object that is out does not take the object out of its pool's hands.
TEST_F(Pools, ObjectsThatLostTheirLabelAreStillTakenBackAndDestroyedWithThePool) {
    engine::Transform& holder = Scene().CreateObject("Holder").GetTransform();
    // The label goes only once a frame has been stepped, which is left to the caller. The object
    // comes back as a Ref because some of these are destroyed later, and a Ref can be tested for
    // that.
    const auto spawnUnlabelled = [&] {
        engine::SceneObject& object =
            Manager().Spawn("Effects/Coin", {}, Quaternion::Identity(), &holder)->Object();
        engine::Destroy(*object.GetComponent<PoolLabel>());
        return engine::Ref<engine::SceneObject>(object);
    };
    const engine::Ref<engine::SceneObject> labelled(*Spawn("Effects/Coin"));
    const engine::Ref<engine::SceneObject> unlabelled = spawnUnlabelled();
    const engine::Ref<engine::SceneObject> gone = spawnUnlabelled();
    StepFrames(1);
    engine::Destroy(*gone);
    StepFrames(1);
    ObjectPool& pool = PoolOf("Effects/Coin");
    ASSERT_FALSE(unlabelled->GetComponent<PoolLabel>());
    // Drops the notes made while spawning, so that only the returns below are compared.
    journal.clear();

    Manager().DeSpawnAll("Effects/Coin");
    EXPECT_TRUE(pool.spawnPoolList.empty());
    EXPECT_EQ(std::vector<engine::Ref<engine::SceneObject>>(pool.poolQueue.begin(), pool.poolQueue.end()),
              (std::vector{labelled, unlabelled}));
    EXPECT_FALSE(unlabelled->ActiveSelf());
    // Three objects were handed out but only two notes appear, since the destroyed one is passed
    // over.
    EXPECT_EQ(journal, (std::vector<std::string>{"despawn", "despawn"}));
    // Takes the labelled object from the front of the queue, so that the next spawn must give the
    // unlabelled one.
    Spawn("Effects/Coin");
    EXPECT_EQ(Spawn("Effects/Coin"), unlabelled.Get());
    EXPECT_TRUE(unlabelled->GetComponent<PoolLabel>()) << "labelled again when handed out";

    const engine::Ref<engine::SceneObject> kept = spawnUnlabelled();
    StepFrames(1);
    // Asks the pool itself, because the manager reports an object without a label instead of
    // taking it back.
    pool.DeSpawnObject(*kept);  // found without its label
    EXPECT_FALSE(kept->ActiveSelf());
    // The object just returned is the only idle one, so this hands out the same object again and
    // strips its new label.
    const engine::Ref<engine::SceneObject> doomed = spawnUnlabelled();
    StepFrames(1);
    // With `true` the objects that are out are destroyed too, wherever they hang.
    // DestroySelfLeavesObjectsSpawnedUnderAParent covers `false`.
    Manager().DestroyPool("Effects/Coin", true);
    StepFrames(1);
    EXPECT_FALSE(doomed) << "destroyed although it hangs under a holder of its own";
}

// The listener is the first component implementing the interface at the time of each call.
TEST_F(Pools, AListenerAddedAfterTheObjectWasMadeIsHeard) {
    engine::SceneObject* gem = Spawn("Gem");
    Manager().DeSpawn(*gem);
    gem->AddComponent<PoolProbe>();
    // Has to be the same object, as only this one got the probe. The journal starts without
    // "instant" because the probe came after the object was made.
    ASSERT_EQ(Spawn("Gem"), gem);
    Manager().DeSpawn(*gem);
    EXPECT_EQ(journal, (std::vector<std::string>{"before:off", "end:on", "despawn"}));
}

TEST_F(Pools, SpawnUnderAParentPlacesLocally) {
    engine::Transform& holder = Scene().CreateObject("Holder").GetTransform();
    holder.SetPosition({10, 0, 0});
    engine::Transform* spawned = Manager().Spawn("Gem", {1, 0, 0}, Quaternion::Identity(), &holder);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Parent(), &holder);
    // The given position is relative to the parent: 10 + 1 = 11. Placed in world space, the gem
    // would be at 1.
    EXPECT_EQ(spawned->Position(), (Vector3{11, 0, 0}));
}

TEST_F(Pools, TemplatesHandedInDirectlyShareThePathFromScript) {
    const auto gem = engine::AssetCatalog::Current()->Load<engine::Template>("Gem");
    const auto coin = engine::AssetCatalog::Current()->Load<engine::Template>("Effects/Coin");
    // Without a path, every such pool gets "FromScript" as its path, so only the name and index
    // tell the two apart.
    Manager().Spawn(gem, {}, Quaternion::Identity());
    engine::Transform* fromCoin = Manager().Spawn(coin, {}, Quaternion::Identity());
    ASSERT_EQ(Manager().objectPoolDic.size(), 2u);
    EXPECT_EQ(Manager().objectPoolDic[0].first, (Label{"Gem", "FromScript", 0}));
    EXPECT_EQ(Manager().objectPoolDic[1].first, (Label{"Coin", "FromScript", 1}));

    Manager().DeSpawnAll("FromScript");  // only the first pool in order
    EXPECT_TRUE(fromCoin->Object().ActiveSelf());

    // The template a path pool loaded finds that pool.
    Spawn("Effects/Coin");
    // By now the coin has a pool made from the template directly and one made from its path, and
    // the lookup answers with the former, which comes earlier in the list.
    EXPECT_EQ(Manager().GetLabelFromObject(coin).Path, "FromScript");
    EXPECT_EQ(Manager().objectPoolDic.size(), 3u);
}

TEST_F(Pools, ObjectsWithoutAKnownPoolAreReported) {
    engine::LogCapture log;
    Manager().DeSpawn(Scene().CreateObject("Stray"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The targetObject does have PoolLabel"));

    engine::SceneObject* gem = Spawn("Gem", {}, -1);
    gem->GetTransform().SetParent(nullptr);  // keep it when its pool goes
    Manager().DestroyPool("Gem", false);
    StepFrames(1);
    // The gem still has its label, but the pool it names is gone. This gives a different error
    // from an object with no label, and the gem stays active.
    Manager().DeSpawn(*gem);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ObjectPool does have object=>Label"));
    EXPECT_TRUE(gem->ActiveSelf());
}

TEST_F(Pools, MissingTemplateMakesAnEmptyPool) {
    engine::LogCapture log;
    EXPECT_EQ(Spawn("Nowhere"), nullptr);
    // The pool is entered in the list even though its template could not be loaded.
    EXPECT_EQ(Manager().objectPoolDic.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "对象池的预制体对象为空"));
}

TEST_F(Pools, DelayedDespawnAlsoTakesBackAnObjectSpawnedAnew) {
    // Half a second is 30 frames on the 60 Hz clock. Returning the object by hand doesn't cancel
    // the delay, so it still runs when the object is out again: after 20 frames the object is
    // active, after 40 it has been taken back.
    engine::SceneObject* first = Spawn("Gem", {}, 0.5f);
    Manager().DeSpawn(*first);
    engine::SceneObject* again = Spawn("Gem");  // the same object, for another use
    ASSERT_EQ(again, first);
    StepFrames(20);
    EXPECT_TRUE(again->ActiveSelf());
    StepFrames(20);
    EXPECT_FALSE(again->ActiveSelf());
    EXPECT_TRUE(PoolOf("Gem").spawnPoolList.empty());
}

TEST_F(Pools, DestroySelfLeavesObjectsSpawnedUnderAParent) {
    engine::Transform& holder = Scene().CreateObject("Holder").GetTransform();
    engine::Transform* kept = Manager().Spawn("Gem", {}, Quaternion::Identity(), &holder);
    const engine::Ref<engine::SceneObject> keptRef(kept->Object());
    // Spawned without a parent, this gem hangs under the pool's own object and is destroyed with
    // it, while the one under the holder survives.
    const engine::Ref<engine::SceneObject> loose(*Spawn("Gem"));
    Manager().DestroyPool("Gem", false);
    StepFrames(1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(loose);
    EXPECT_TRUE(Manager().objectPoolDic.empty());
}

class Resources : public test_support::AppFixture {
protected:
    Resources() : AppFixture(test_support::Content::Scratch) {
        WriteContent("text/config.json", R"({"a": 1})");
    }
};

TEST_F(Resources, ResourcesFolderLoadsAfreshAndRemembersTheFirst) {
    const auto loader =
        VellFramework::ResManager::MakeLoader(VellFramework::ResManager::LoadingMethod::Resources);
    const auto first = loader->Load<engine::TextAsset>("config");
    const auto second = loader->Load<engine::TextAsset>("config");
    ASSERT_TRUE(first && second);
    // Each load makes a new asset, yet the dictionary keeps the first under its key. A failed load
    // adds no entry, and unloading an unknown key does nothing.
    EXPECT_NE(first, second);
    EXPECT_EQ(loader->resourcesDic.at("config"), first);
    EXPECT_FALSE(loader->Load<engine::TextAsset>("missing"));
    EXPECT_EQ(loader->resourcesDic.size(), 1u);
    loader->UnLoad("config");
    loader->UnLoad("never");
    EXPECT_TRUE(loader->resourcesDic.empty());
}

TEST_F(Resources, TheGameLoadsByKeyThroughTheCatalog) {
    VellFramework::ResManager& res = *VellFramework::ResManager::VInstance();
    EXPECT_EQ(res.loadingMethod, VellFramework::ResManager::LoadingMethod::AssetBundle);
    const auto config = res.Load<engine::TextAsset>("config");
    ASSERT_TRUE(config);
    EXPECT_EQ(res.Load<engine::TextAsset>("config"), config);
    res.UnLoad("config");
    // Unlike the Resources loader, unloading here doesn't lead to a new asset on the next load, at
    // least while the test still holds the first.
    EXPECT_EQ(res.Load<engine::TextAsset>("config"), config);
}

}  // namespace
