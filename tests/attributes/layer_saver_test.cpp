// Layers and the layer-state saver: showing, hiding, locking and unlocking a layer write
// only a change; the saver records the current layer combination or every layer's flags
// and puts back exactly what changed, also when an exception leaves the command.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "attribute_fixture.h"
#include "attributes/layers.h"
#include "attributes/specification.h"
#include "core/application.h"
#include "core/project.h"

namespace {

using namespace Archi_frame;
namespace ar = api::rec::attribute;

// Changes layer flags through the add-on and checks that the saver puts them back with as few
// writes as needed. A saver records its state when constructed, so the tests create it first,
// change layers inside as_command, then call restore() or let the destructor do it. If a layer
// combination is current, the saver keeps its number; otherwise it keeps the flags of the layers.
// The tests read results straight from the host's model and count writes from the host's log,
// clearing the log where earlier writes would blur the count.
class Layer_saver : public attributes_test::Attribute_host {
protected:
    std::vector<::host::Layer>& layers() { return host().model().layers; }
    ::host::Layer& layer(std::int32_t index) { return *::host::find_attribute(layers(), index); }
    std::unique_ptr<Archi_layer> layer_object(std::int16_t index) {
        std::unique_ptr<Archi_attribute> made(spec().create_attribute(index, ar::LayerType));
        auto* typed = dynamic_cast<Archi_layer*>(made.get());
        if (typed) made.release();
        return std::unique_ptr<Archi_layer>(typed);
    }
    // The project's own specification, shared by the helper and the tests, rather than a separate
    // one as a caller might construct.
    Archi_specification& spec() { return application().project().specification(); }
    // The host's log lines that record a changed attribute.
    std::size_t attribute_writes() {
        std::size_t n = 0;
        // rfind with position 0 matches only at the start of the line, and the comparison adds 1
        // or 0. The count covers lines since the last clear_log().
        for (const auto& line : host().log()) n += line.rfind("attribute modified", 0) == 0;
        return n;
    }
};

TEST_F(Layer_saver, LayerOperationsWriteOnlyAChange) {
    auto walls = layer_object(2);
    ASSERT_TRUE(walls);
    as_command([&] {
        walls->show(spec());
        walls->unlock(spec());
    });
    EXPECT_EQ(attribute_writes(), 0u) << "a visible, unlocked layer is not written";
    as_command([&] {
        walls->hide(spec());
        walls->lock(spec());
    });
    EXPECT_EQ(layer(2), (::host::Layer{2, "Walls", true, true, false}));
    // Hiding and locking are two separate writes; the first command added none.
    EXPECT_EQ(attribute_writes(), 2u);
    as_command([&] { walls->unlock(spec()); });
    EXPECT_FALSE(layer(2).locked);
    EXPECT_TRUE(layer(2).hidden) << "unlocking leaves the other flags";
}

TEST_F(Layer_saver, RestoresEveryLayersFlagsWritingOnlyThoseThatChanged) {
    // A full copy, so the comparison after the restore covers names and the other fields as well
    // as the flags.
    const std::vector<::host::Layer> before = layers();
    Archi_layer_saver saver;
    EXPECT_EQ(saver.layer_combination(), 0);
    ASSERT_EQ(saver.layer_states().size(), before.size());
    auto walls = layer_object(2);
    as_command([&] {
        spec().show_and_unlock_layer(5);  // locked
        spec().show_layer(3);             // hidden
        walls->hide(spec());
        walls->show(spec());  // changed and changed back
    });
    // Drops the lines of the changes above, so that the count below holds the restore's writes
    // alone.
    host().clear_log();

    EXPECT_TRUE(as_command([&] { return saver.restore(); }));
    EXPECT_EQ(layers(), before);
    EXPECT_EQ(attribute_writes(), 2u) << "layers 3 and 5 only";
}

TEST_F(Layer_saver, ACurrentCombinationStandsForTheLayers) {
    std::int16_t combination = 2;
    // Makes combination 2 current before the saver is built; with none current the saver would
    // record layers instead.
    ASSERT_EQ(as_command([&] { return Archi_frame::host::environment(api::code::CCLC, &combination); }), 0);
    const std::vector<::host::Layer> with_combination = layers();
    Archi_layer_saver saver;
    EXPECT_EQ(saver.layer_combination(), 2);
    EXPECT_TRUE(saver.layer_states().empty());

    as_command([&] {
        spec().show_and_unlock_layer(5);
        layer_object(1)->hide(spec());
    });
    // Changing a layer by itself ends the current combination, which is why the saver has a number
    // to put back.
    EXPECT_EQ(host().model().current_layer_combination, 0) << "the layers no longer follow it";
    host().clear_log();
    EXPECT_TRUE(as_command([&] { return saver.restore(); }));
    EXPECT_EQ(host().model().current_layer_combination, 2);
    EXPECT_EQ(attribute_writes(), 0u) << "no layer is written: the combination is made current";
    // Combination 2 names layers 2, 3 and 5, so layer 5 gets its flags back from it; layer 1 is
    // not among them.
    EXPECT_TRUE(layer(5).hidden);
    EXPECT_TRUE(layer(1).hidden) << "a layer the combination does not name keeps what the command did";
}

TEST_F(Layer_saver, ALayerDeletedMeanwhileIsSkipped) {
    Archi_layer_saver saver;
    as_command([&] {
        spec().show_and_unlock_layer(5);
        spec().show_layer(3);
    });
    // Makes sure the command really unlocked layer 5; otherwise the check after the restore would
    // prove nothing.
    ASSERT_FALSE(layer(5).locked);
    layers().erase(layers().begin() + 2);  // layer 3
    // The missing layer neither fails the restore nor ends it: layer 5, which comes later in the
    // list, is still locked again.
    EXPECT_TRUE(as_command([&] { return saver.restore(); }));
    EXPECT_TRUE(layer(5).locked);
}

TEST_F(Layer_saver, ARefusedWriteStopsTheRestore) {
    Archi_layer_saver saver;
    as_command([&] {
        spec().show_layer(3);
        spec().show_and_unlock_layer(5);
    });
    // Another layer takes layer 3's name: the host refuses to write layer 3 back under it.
    layer(1).name = "Frame Layer";
    // Layer 3 stands before layer 5 in the list, so its refusal comes while layer 5 is still
    // waiting. False thus means a partial restore.
    EXPECT_FALSE(as_command([&] { return saver.restore(); }));
    EXPECT_FALSE(layer(3).hidden);
    EXPECT_FALSE(layer(5).locked) << "the layers after the refused one are left";
}

TEST_F(Layer_saver, PutsTheLayersBackWhenAnExceptionLeavesTheCommand) {
    const std::vector<::host::Layer> before = layers();
    as_command([&] {
        // The exception is caught inside the body, so the body runs to its end as as_command
        // demands.
        try {
            // The saver lives inside the try block: unwinding destroys it, and so restores the
            // layers, before the handler runs and while the command is still open for writes.
            Archi_layer_saver saver(true);
            spec().show_and_unlock_layer(5);
            spec().show_layer(3);
            throw std::runtime_error("the command failed half way");
        } catch (const std::runtime_error&) {
        }
    });
    EXPECT_EQ(layers(), before);
    as_command([&] {
        Archi_layer_saver keeps;
        spec().show_layer(3);
    });
    EXPECT_FALSE(layer(3).hidden) << "without the flag nothing is restored";
}

TEST_F(Layer_saver, ShowAllLayersShowsAndUnlocksEveryLayer) {
    Archi_layer_saver saver;
    EXPECT_TRUE(as_command([&] { return saver.show_all_layers(); }));
    for (const ::host::Layer& l : layers()) EXPECT_FALSE(l.hidden || l.locked) << l.name;
    // Layer 3 was hidden and layer 5 locked; the other two already fit and are not written.
    EXPECT_EQ(attribute_writes(), 2u);
    EXPECT_TRUE(as_command([&] { return saver.restore(); }));
    EXPECT_TRUE(layer(3).hidden);
    EXPECT_TRUE(layer(5).locked);
}

TEST_F(Layer_saver, ANewLayerIsCreatedUnderANameTheHostTakes) {
    Archi_layer maker;
    attribute_record record;
    record.set<std::uint32_t>(ar::Type, ar::LayerType);
    // The name is copied with its closing zero into the record's fixed field, so it has to be
    // short enough to fit.
    std::strcpy(reinterpret_cast<char*>(api::at(record.data(), ar::Name)), "Framing Members");
    // The raw pointer that as_command passes through belongs to the caller, hence the unique_ptr.
    std::unique_ptr<Archi_layer> made(as_command([&] { return maker.create_in_project(record, &spec()); }));
    ASSERT_TRUE(made);
    // The new index follows the highest one, 5; the gap at 4 is not filled.
    EXPECT_EQ(made->index(), 6);
    EXPECT_EQ(made->name(), "Framing Members");
    EXPECT_EQ(layer(6).name, "Framing Members");

    attribute_record taken;
    taken.set<std::uint32_t>(ar::Type, ar::LayerType);
    std::strcpy(reinterpret_cast<char*>(api::at(taken.data(), ar::Name)), "Walls");
    EXPECT_EQ(as_command([&] { return maker.create_in_project(taken, &spec()); }), nullptr);
    // The four layers of the fixture and the one created above: the refused name added nothing.
    EXPECT_EQ(layers().size(), 5u);
}

}  // namespace
