// SPDX-License-Identifier: MIT
#include "RenderFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/tasks/Task.hpp"

namespace RenderTest {
namespace {

// Writes small PNG images with JSON frame lists and checks how atlases load from them: the sprites
// they contain, how long they stay cached, which variant is chosen and which errors are logged.
// Load takes a path without extension and returns the cached atlas if there is one, so tests that
// need a fresh load use a new path or unload first. Requests by tag add the choice between the
// full and the reduced image, optionally through a registered handler. One test loads from two
// threads at once, and another draws a sprite and reads pixels back to confirm the region.
class AtlasTest : public RenderTest {
protected:
    // An atlas of a 64 x 32 image with one 16 x 16 frame per entry of `frames` JSON.
    void WriteAtlas(const std::string& path, SDL_Color color, const std::string& json) {
        // The image and its JSON share one path, which is also the path given to Load. The size of
        // 64 x 32 sets the bounds that frames are checked against.
        SavePng(path, MakeSurface(64, 32, color));
        SaveText(path + ".json", json);
    }
    // The name goes into the JSON unescaped. Tests give the variants different frame names to tell
    // which file was loaded.
    static std::string OneFrame(const std::string& name) {
        return R"({"frames": {")" + name + R"(": {"x": 0, "y": 0, "w": 16, "h": 16}}})";
    }
};

TEST_F(AtlasTest, FramesBecomeSpritesWithPivotBorderAndScale) {
    WriteAtlas("Atlases/Main", Red, R"({
        "pixelsPerUnit": 64,
        "frames": {
            "Tile": {"x": 16, "y": 8, "w": 32, "h": 24, "pivotX": 0.25, "pivotY": 1,
                     "border": [1, 2, 3, 4]},
            "Dot": {"x": 0, "y": 0, "w": 4, "h": 4, "pixelsPerUnit": 4}
        }})");
    auto atlas = SpriteAtlas::Load("Atlases/Main");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->SpriteCount(), 2u);
    auto tile = atlas->GetSprite("Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->rect, (RectInt{16, 8, 32, 24}));
    EXPECT_FLOAT_EQ(tile->pivot.x, 0.25f);
    EXPECT_FLOAT_EQ(tile->pivot.y, 1.0f);
    EXPECT_EQ(tile->border, (SpriteBorder{1, 2, 3, 4}));
    // The tile has no scale of its own and takes the 64 of the atlas, so its width of 32 pixels
    // becomes 32 / 64 = 0.5 units. "Dot" sets its own value of 4, which overrides it.
    EXPECT_FLOAT_EQ(tile->pixelsPerUnit, 64.0f);
    EXPECT_FLOAT_EQ(tile->WorldSize().x, 0.5f);
    EXPECT_EQ(tile->texture, atlas->GetTexture());
    EXPECT_FLOAT_EQ(atlas->GetSprite("Dot")->pixelsPerUnit, 4.0f);
    // No "scale" is given here, so the art size equals the size of the frame.
    EXPECT_EQ(tile->ArtSize(), Vector2(32, 24)) << "a full-size atlas";
    EXPECT_EQ(atlas->GetSprite("Nope"), nullptr);
    EXPECT_EQ(SpriteAtlas::Load("Atlases/Main"), atlas);  // cached
}

// What shows an atlas holds only its sprites: the atlas stays cached while one of them is
// shown, so that loading it again hands out the very sprites on screen, and goes once none is.
TEST_F(AtlasTest, AnAtlasStaysCachedWhileASpriteOfItIsHeld) {
    WriteAtlas("Atlases/Kit", Red, OneFrame("Icon"));
    // The weak pointer does not keep the atlas alive. The shared pointer returned by Load is gone
    // after this statement, which leaves the cache as the holder until a sprite is taken.
    std::weak_ptr<SpriteAtlas> cached = SpriteAtlas::Load("Atlases/Kit");
    std::shared_ptr<Sprite> shown = cached.lock()->GetSprite("Icon");
    ASSERT_NE(shown, nullptr);
    // The sprite is the one thing the test still holds, and that must be enough to keep its atlas
    // in the cache.
    Resources::ReleaseUnused();
    EXPECT_FALSE(cached.expired());
    EXPECT_EQ(SpriteAtlas::Load("Atlases/Kit")->GetSprite("Icon"), shown);

    // Dropping the sprite alone does not prove anything yet; the atlas goes when unused resources
    // are released next.
    shown.reset();
    Resources::ReleaseUnused();
    EXPECT_TRUE(cached.expired()) << "nothing shows it: the atlas and its image go";
}

TEST_F(AtlasTest, ReducedVariantIsUsedWhenAskedForAndPresent) {
    WriteAtlas("Atlases/Tiles", Red, OneFrame("Full"));
    WriteAtlas("Atlases/Tiles_SD", Green, OneFrame("Reduced"));
    WriteAtlas("Atlases/Menu", Blue, OneFrame("Menu"));
    struct Case {
        const char* tag;
        bool useSd;
        const char* path;
        const char* sprite;
    };
    // Asking for the reduced variant appends "_SD" to the path if such an atlas exists, and falls
    // back to the full path if not.
    const Case cases[] = {
        {"Tiles", false, "Atlases/Tiles", "Full"},
        {"Tiles", true, "Atlases/Tiles_SD", "Reduced"},
        {"Menu", true, "Atlases/Menu", "Menu"},  // no reduced variant: the full one
        {"Menu", false, "Atlases/Menu", "Menu"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpriteAtlas::RequestPath(c.tag, c.useSd), c.path) << c.tag << c.useSd;
        auto atlas = SpriteAtlas::Request(c.tag, c.useSd);
        ASSERT_NE(atlas, nullptr) << c.path;
        EXPECT_NE(atlas->GetSprite(c.sprite), nullptr) << c.path;
    }
    Log::Capture log;
    EXPECT_EQ(SpriteAtlas::Request("Absent", true), nullptr);
    // With neither variant present, the request returns null and the log names the atlas.
    EXPECT_TRUE(log.Contains("Atlases/Absent"));
}

// The splash decodes the interface kit on a worker while the main thread may load it for a
// dialog: the two get the one atlas, bound once, and every sprite of it draws from its texture.
TEST_F(AtlasTest, AnAtlasLoadedOnAWorkerAndOnTheMainThreadAtOnceIsBoundOnce) {
    std::string frames;
    // Builds eight frames, "f0" to "f7", over the same area. Several sprites per atlas give the
    // loop below more than one texture reference to compare.
    for (int i = 0; i < 8; ++i) {
        frames += std::string(i == 0 ? "" : ", ") + "\"f" + std::to_string(i) +
                  "\": {\"x\": 0, \"y\": 0, \"w\": 16, \"h\": 16}";
    }
    WriteAtlas("Atlases/Shared", Red, "{\"frames\": {" + frames + "}}");
    // The interleaving of the two threads differs from run to run, so the race is repeated many
    // times. Unloading first makes every round load from the files; otherwise later rounds would
    // just find the cached atlas.
    for (int round = 0; round < 100; ++round) {
        Resources::UnloadAll();
        std::shared_ptr<SpriteAtlas> onWorker;
        Tasks::Task worker =
            Tasks::Task::Run([&onWorker] { onWorker = SpriteAtlas::Load("Atlases/Shared"); });
        const std::shared_ptr<SpriteAtlas> onMain = SpriteAtlas::Load("Atlases/Shared");
        // The worker writes onWorker, so the main thread may not read it before this wait has
        // finished.
        worker.Wait();
        ASSERT_TRUE(onMain && onWorker);
        ASSERT_NE(onMain->GetTexture(), nullptr);
        for (const auto& atlas : {onMain, onWorker}) {
            for (const auto& sprite : atlas->GetSprites()) {
                ASSERT_EQ(sprite->texture, atlas->GetTexture()) << "round " << round;
            }
        }
        // Whoever came second got the atlas the first one cached, with its one texture.
        EXPECT_EQ(onMain, onWorker) << "round " << round;
        // Counts the live textures with this name. A second texture created by the slower thread
        // would show here even if both threads ended up with the same atlas.
        size_t textures = 0;
        for (const Texture* texture : Texture::All()) {
            textures += texture->Name() == "Atlases/Shared" ? 1 : 0;
        }
        EXPECT_EQ(textures, 1u) << "round " << round;
    }
}

TEST_F(AtlasTest, RequestsByTagGoToTheRegisteredHandler) {
    WriteAtlas("Atlases/Tiles", Red, OneFrame("Full"));
    WriteAtlas("Atlases/Tiles_SD", Green, OneFrame("Reduced"));
    std::shared_ptr<SpriteAtlas> answer;
    auto keep = [&](std::shared_ptr<SpriteAtlas> atlas) {
        answer = std::move(atlas);
    };

    SpriteAtlas::RequestByTag("Tiles", keep);  // no handler: the full atlas
    // Without a handler the callback has already run when RequestByTag returns, so the answer can
    // be checked at once.
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(answer->GetSprite("Full"), nullptr);

    std::vector<std::string> tags;
    // A handler takes over the request completely: it receives the tag and has to answer through
    // the callback. This one asks for the reduced variant, so the frame name shows who answered.
    auto token = SpriteAtlas::Requested().Add(
        [&](const std::string& tag, const SpriteAtlas::Callback& callback) {
            tags.push_back(tag);
            callback(SpriteAtlas::Request(tag, true));
        });
    SpriteAtlas::RequestByTag("Tiles", keep);
    EXPECT_EQ(tags, std::vector<std::string>{"Tiles"});
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(answer->GetSprite("Reduced"), nullptr);
    // The handler captures a local variable by reference, so it must be removed before the test
    // ends.
    SpriteAtlas::Requested().Remove(token);
}

TEST_F(AtlasTest, MalformedAtlasesLoadNothingAndNameTheProblem) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // The second field is a part of the expected message. Some cases depend on sums: a frame at x
    // = 60 with width 16 ends at 76, beyond the 64 pixels of the image, and borders of 5 + 5 = 10
    // exceed a frame 8 wide. For "scale", the values 0 and 2 are both refused, as is a text.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"frames\": 3}", "\"frames\""},
        {R"({"frames": {"a": {"x": 0, "y": 0, "w": 16}}})", "x, y, w and h"},
        {R"({"frames": {"a": {"x": 0, "y": 0, "w": 0, "h": 4}}})", "positive size"},
        {R"({"frames": {"a": {"x": 60, "y": 0, "w": 16, "h": 16}}})", "outside"},
        {R"({"frames": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [5, 0, 5, 0]}}})",
         "wider than the frame"},
        {R"({"frames": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [1, 1]}}})", "border"},
        {R"({"frames": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [-1, 0, 0, 0]}}})",
         "non-negative"},
        {R"({"pixelsPerUnit": 0, "frames": {}})", "pixelsPerUnit"},
        {R"({"scale": 0, "frames": {}})", "scale"},
        {R"({"scale": 2, "frames": {}})", "scale"},
        {R"({"scale": "half", "frames": {}})", "scale"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A path of its own for each case keeps the loads apart, and the log check can tell which
        // atlas was meant.
        const std::string path = "Atlases/Bad" + std::to_string(index++);
        WriteAtlas(path, Red, c.json);
        Log::Capture log;
        EXPECT_EQ(SpriteAtlas::Load(path), nullptr) << c.json;
        EXPECT_TRUE(log.Contains(path) && log.Contains(c.problem)) << c.json;
    }
    // JSON without its picture.
    SaveText("Atlases/NoPicture.json", OneFrame("a"));
    Log::Capture log;
    EXPECT_EQ(SpriteAtlas::Load("Atlases/NoPicture"), nullptr);
    EXPECT_TRUE(log.Contains("did not load"));
}

TEST_F(AtlasTest, AtlasSpritesDrawTheirRegion) {
    SDL_Surface* image = MakeSurface(64, 32, Red);
    // The left half stays red and the right half becomes green, so drawing the wrong region shows
    // in the colour.
    FillArea(image, {32, 0, 32, 32}, Green);
    SavePng("Atlases/Two", image);
    SaveText("Atlases/Two.json", R"({"frames": {"Right": {"x": 32, "y": 0, "w": 32, "h": 32}}})");
    auto atlas = SpriteAtlas::Load("Atlases/Two");
    ASSERT_NE(atlas, nullptr);
    MakeCamera();
    MakeSprite(atlas->GetSprite("Right"), {0, 0, 0});
    auto frame = StepAndCapture();
    EXPECT_TRUE(Near(frame->At(100, 100), GreenPx));
    EXPECT_TRUE(Near(frame->At(85, 100), GreenPx));
    // The left edge of the sprite lies between x = 80 and x = 85. Black at 80 shows that the red
    // half next to the region is not drawn along with it.
    EXPECT_TRUE(Near(frame->At(80, 100), BlackPx));
}

TEST_F(AtlasTest, LooseImagesLoadAsWholeSprites) {
    // There is no JSON beside this image, so the sprite covers all 8 x 6 pixels and is named after
    // the last part of its path.
    SavePng("Previews/01", MakeSurface(8, 6, Blue));
    auto sprite = Sprite::Load("Previews/01");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, (RectInt{0, 0, 8, 6}));
    EXPECT_EQ(sprite->name, "01");
    Log::Capture log;
    // The file exists but cannot be decoded, which must give null and a message with the path.
    SaveText("Previews/broken.png", "not an image");
    EXPECT_EQ(Sprite::Load("Previews/broken"), nullptr);
    EXPECT_TRUE(log.Contains("Previews/broken"));
}

}  // namespace
}  // namespace RenderTest
