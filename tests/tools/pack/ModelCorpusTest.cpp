/*
 * Runs the packer over a corpus of glTF models, each alone in a package, and holds every outcome
 * against a table of a validator's verdicts. A model may pack, with a warning if it has errors, or
 * be refused with words that fit its faults. Those that packed go into one common package, which a
 * single client run shows one after another under a generated Lua script. The bounds it prints and
 * the pictures it takes then show whether each model was really drawn. A row's index in the table
 * ties a model to its packer result, its bundle and its pictures.
 */
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace Testing {
namespace {

/// Debian's corpus of glTF 2.0 test models, damaged ones among them.
const Engine::Path kCorpus = "/usr/share/assimp/models/glTF2";

/// What the glTF validator finds in each model of the corpus: the codes of its errors, none for a valid model.
struct Verdict {
    std::string_view model;
    // Codes are separated by blanks, as the test reads them with a string stream.
    std::string_view errors;
};

// Rows must stand in the sorted order of their paths, because the test compares them in place with
// the sorted list of files found.
constexpr Verdict kVerdicts[] = {
#include "ModelVerdicts.inc"
};

/// The words with which a refusal names a fault that the validator reports by its code. Codes of faults that the
/// packer mends or that harm nothing have none.
const std::map<std::string_view, std::vector<std::string_view>> kFaultWords = {
    {"ACCESSOR_INVALID_FLOAT", {"no finite number"}},
    {"ACCESSOR_INDEX_OOB", {"out of the range"}},
    {"ACCESSOR_INDEX_PRIMITIVE_RESTART", {"out of the range"}},
    {"BUFFER_VIEW_TOO_LONG", {"beyond"}},
    {"IO_ERROR", {"is missing"}},
    {"NODE_LOOP", {"its own ancestor"}},
    {"TYPE_MISMATCH", {" must be "}},
    {"INVALID_INDEX", {"must be an index"}},
    {"UNRESOLVED_REFERENCE", {"but the model has"}},
    {"MESH_PRIMITIVE_TOO_FEW_TEXCOORDS", {"TEXCOORD_"}},
    {"MESH_PRIMITIVE_INDEXED_SEMANTIC_CONTINUITY", {"TEXCOORD_"}},
};

/// Why a model that the validator finds valid may still be refused: the client draws only triangles, and the packer
/// reads no extension that a model may require.
constexpr std::string_view kRefusalsOfValidModels[] = {"needs the extension", "is made of points", "is made of lines",
                                                       "nothing to draw"};

/// A model's own bundle in the packages below, "m" and its row in the table.
std::string BundleOf(size_t row) {
    // The row makes the name unique even where two models share a file name.
    return fmt::format("m{}", row);
}

/// The model's file, with every file beside it or below that is not itself a model, as a source bundle.
void CopyModel(const Engine::Path& model, const Engine::Path& into) {
    // `into` should be a fresh folder: copy_file throws when its target already exists.
    std::filesystem::create_directories(into);
    for (const std::string& file : Engine::Files::ListRecursively(model.parent_path())) {
        const Engine::Path path = model.parent_path() / file;
        const std::string extension = path.extension().string();
        // Another model in the same folder would be packed as well and could spoil this one's
        // result, so it stays out; buffers, pictures and other companions come along under their
        // relative paths.
        if (path == model || (extension != ".gltf" && extension != ".glb")) {
            std::filesystem::create_directories((into / file).parent_path());
            std::filesystem::copy_file(path, into / file);
        }
    }
}

/// The share of the picture whose colour is not the background's magenta.
double Covered(const Engine::PixelImage& picture) {
    size_t covered = 0;
    for (size_t pixel = 0; pixel < picture.pixels.size() / 4; ++pixel) {
        const uint8_t* rgb = &picture.pixels[pixel * 4];
        // The bytes are promoted to int, so the differences cannot wrap. Their sum is the distance
        // from (255, 0, 255): (240, 20, 240) gives 50 and still counts as background, while (200,
        // 200, 200) gives 310 and counts as model.
        covered += std::abs(rgb[0] - 255) + rgb[1] + std::abs(rgb[2] - 255) > 60 ? 1 : 0;
    }
    return static_cast<double>(covered) / static_cast<double>(picture.pixels.size() / 4);
}

/// Shows each model in `models` (bundle, template) in turn, framed by its renderers' bounds, and writes a picture
/// from the front and one from behind into `shots`. Prints the bounds of each. A glTF model faces +Z, and so faces
/// it here.
std::string DrawingScript(const std::vector<std::pair<std::string, std::string>>& models, const Engine::Path& shots) {
    std::string list;
    for (const auto& [bundle, prefab] : models) {
        // Lua's long brackets take the text literally, so a quote or backslash in a file name
        // needs no escaping.
        list += fmt::format("{{[==[{}]==], [==[{}]==]}},\n", bundle, prefab);
    }
    // The camera's distance fits a sphere around the bounds into the 40° view: radius / sin(20°)
    // touches its edges and the factor 1.1 adds a margin. A radius of 1 gives about 3.2, so the
    // sphere lies between 2.2 and 4.2, well within the clip planes at 0.05 and 10. The lower limit
    // on the radius keeps a model without extent from putting the camera at its centre. On the
    // frame after the last model the script clears up and quits.
    return fmt::format(R"(
        local models = {{{}}}
        local shots = [==[{}/]==]
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local camera = Engine.GameObject("Camera"):AddComponent(Engine.Camera)
        camera.gameObject.tag = "MainCamera"
        camera.clearFlags = 2
        camera.backgroundColor = Engine.Color(1, 0, 1, 1)
        camera.fieldOfView = 40
        local sun = Engine.GameObject("Sun"):AddComponent(Engine.Light)
        sun.type = 1
        sun.transform.rotation = Engine.Quaternion.Euler(50, 30, 0)
        local frame, shown, bundle, bounds = 0, nil, nil, nil
        local function Look(entry, side, name)
            local c, e = bounds.center, bounds.extents
            local radius = math.max(e.magnitude, 1e-3)
            camera.transform.position = c + Engine.Vector3(0.6, 0.5, side).normalized * (radius / math.sin(math.rad(20)) * 1.1)
            camera.transform:LookAt(c)
            camera.nearClipPlane = radius * 0.05
            camera.farClipPlane = radius * 10
            Engine.ScreenCapture.CaptureScreenshot(shots .. entry[1] .. "-" .. name .. ".png")
        end
        -- Three frames a model: show it, shoot it from the front once its bounds are known, then from behind.
        function GameUpdate()
            local entry, phase = models[math.floor(frame / 3) + 1], frame % 3
            frame = frame + 1
            if phase == 0 and shown then
                Engine.Object.Destroy(shown)
                bundle:Unload(true)
            end
            if not entry then
                Engine.Application.Quit(0)
            elseif phase == 0 then
                bundle = Engine.AssetBundle.LoadFromFile(root .. entry[1] .. "-" .. manifest:GetAssetBundleHash(entry[1]):ToString())
                shown = Engine.Object.Instantiate(bundle:LoadAsset(entry[2], Engine.GameObject), nil)
            elseif phase == 1 then
                bounds = nil
                for _, renderer in ipairs(shown:GetComponentsInChildren(Engine.Renderer)) do
                    if bounds then bounds:Encapsulate(renderer.bounds) else bounds = renderer.bounds end
                end
                local c, e = bounds.center, bounds.extents
                print(string.format("bounds %s %g %g %g %g %g %g", entry[1], c.x, c.y, c.z, e.x, e.y, e.z))
                Look(entry, 1, "front")
            else
                Look(entry, -1, "back")
            end
        end
    )",
                       list, shots.string());
}

/// Whether the bounds that the drawing script printed for a model are finite and not empty.
bool FiniteBounds(const std::string& output, const std::string& bundle) {
    // The blank after the name keeps "m1" from matching the line of "m10".
    const size_t line = output.find(fmt::format("bounds {} ", bundle));
    if (line == std::string::npos) {
        return false;
    }
    // "bounds " and the blank after the name make 8 characters, so the rest begins at the first
    // number.
    std::istringstream numbers(output.substr(line + 8 + bundle.size()));
    double value[6];
    for (double& number : value) {
        // Text that is no number fails the extraction, and a value read as infinite or NaN fails
        // the second check.
        if (!(numbers >> number) || !std::isfinite(number)) {
            return false;
        }
    }
    // The last three numbers are the extents. A flat model passes, since one extent above zero is
    // enough; a single point does not.
    return value[3] + value[4] + value[5] > 0.0;
}

// Goes in three stages: pack each model alone, judge each result, then draw together what packed.
// Expectations inside the loops let the remaining models be judged after one has failed, while a
// failed assertion ends the test where later stages would have nothing sound to work on.
TEST(ModelCorpusTest, EveryModelPacksAndDrawsOrIsRefusedNamingItsFileAndFault) {
    ASSERT_TRUE(std::filesystem::is_directory(kCorpus)) << "the test models are not installed";
    std::vector<std::string> found;
    for (const std::string& file : Engine::Files::ListRecursively(kCorpus)) {
        if (file.ends_with(".gltf") || file.ends_with(".glb")) {
            found.push_back(file);
        }
    }
    std::vector<std::string> listed;
    for (const Verdict& verdict : kVerdicts) {
        listed.emplace_back(verdict.model);
    }
    // Only the found files are sorted here; the table is taken as it stands.
    std::ranges::sort(found);
    ASSERT_EQ(found, listed) << "the verdicts are of another corpus: run tools/validate-models";

    // Each model alone in a package, so that one refused spoils no other; a few packers at a time.
    TempFolder folder;
    // Filled in the order of the table, so that packs[row] belongs to kVerdicts[row].
    std::vector<Process::Result> packs;
    constexpr size_t kAtOnce = 6;
    for (size_t first = 0; first < std::size(kVerdicts); first += kAtOnce) {
        std::vector<std::unique_ptr<Process>> running;
        // The minimum cuts the last group short: with 20 rows it would hold rows 18 and 19.
        for (size_t row = first; row < std::min(first + kAtOnce, std::size(kVerdicts)); ++row) {
            const Engine::Path model = kCorpus / kVerdicts[row].model;
            const Engine::Path alone = folder / "alone" / BundleOf(row);
            CopyModel(model, alone / "source/assets" / BundleOf(row));
            // Held by pointer because a Process can be neither copied nor moved.
            running.push_back(std::make_unique<Process>(
                std::vector<std::string>{ProgramPath("corvane-pack"), alone / "source", alone / "package"}));
        }
        // Results are collected in starting order, whichever packer ends first, and the whole
        // group is waited for before the next begins.
        for (const auto& process : running) {
            packs.push_back(process->Wait());
        }
    }

    std::vector<std::pair<std::string, std::string>> packed;
    std::string refusals;
    for (size_t row = 0; row < std::size(kVerdicts); ++row) {
        const Verdict& verdict = kVerdicts[row];
        const Process::Result& pack = packs[row];
        // The path as the packer prints it, such as "assets/m3/Box.gltf". The bare file name is
        // enough because the copy puts the model at the top of its bundle's folder.
        const std::string source =
            fmt::format("assets/{}/{}", BundleOf(row), Engine::Path(verdict.model).filename().string());
        SCOPED_TRACE(
            fmt::format("{} ({})\n{}", verdict.model, verdict.errors.empty() ? "valid" : verdict.errors, pack.output));
        if (pack.exitCode == 0) {
            if (!verdict.errors.empty()) {
                EXPECT_NE(pack.output.find("warning: " + source + ": "), std::string::npos)
                    << "a model with errors packs only with a word on what was mended";
            }
            CopyModel(kCorpus / verdict.model, folder / "all/source/assets" / BundleOf(row));
            // The client loads the model as a prefab: "assets/m3/Box.gltf" becomes
            // "assets/m3/Box.prefab".
            packed.emplace_back(BundleOf(row), Engine::Path(source).replace_extension(".prefab").string());
            continue;
        }
        // A refusal ends with 1. A packer ended by a signal gives 128 plus its number, such as 139
        // for signal 11.
        EXPECT_EQ(pack.exitCode, 1) << "the packer crashed";
        const size_t named = pack.output.find("corvane-pack: " + source + ": ");
        if (named == std::string::npos) {
            ADD_FAILURE() << "the refusal names the file";
            refusals += fmt::format("  {}: (unnamed)\n", verdict.model);
            continue;
        }
        // "corvane-pack: " is 14 characters and the ": " after the path 2 more, hence 16. The
        // reason runs on to the end of the output and brings its own line break into the list of
        // refusals.
        const std::string reason = pack.output.substr(named + 16 + source.size());
        refusals += fmt::format("  {}: {}", verdict.model, reason);
        if (verdict.errors.empty()) {
            EXPECT_TRUE(std::ranges::any_of(kRefusalsOfValidModels, [&](std::string_view why) {
                return reason.find(why) != std::string::npos;
            })) << "a valid model is refused only for what the client cannot draw or the packer cannot read";
            continue;
        }
        // One fitting word for one of the model's codes is enough. A code without an entry adds no
        // words, so a model refused with only such codes fails this check.
        bool namesAFault = false;
        std::istringstream codes{std::string(verdict.errors)};
        for (std::string code; codes >> code;) {
            // Both branches give a vector by value, and the loop keeps that temporary alive until
            // it ends, so looping over it is valid.
            for (const std::string_view word :
                 kFaultWords.contains(code) ? kFaultWords.at(code) : std::vector<std::string_view>()) {
                namesAFault = namesAFault || reason.find(word) != std::string::npos;
            }
        }
        EXPECT_TRUE(namesAFault) << "the refusal names a fault that the validator found";
    }

    // Every model that packed, drawn by one client in turn.
    ASSERT_FALSE(packed.empty());
    folder.Write("all/source/lua/lib/startup.lua", DrawingScript(packed, folder / "shots"));
    std::filesystem::create_directories(folder / "shots");
    // Each of these models has already packed alone, so together they are expected to pack without
    // a refusal.
    const Process::Result pack =
        Process::Run({ProgramPath("corvane-pack"), folder / "all/source", folder / "all/package"});
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    // The script needs three frames a model and one more to quit; the 5 leave some to spare, and
    // the limit ends a run whose script never quits.
    const Process::Result run = Process::Run({ProgramPath("corvane"), "--package", folder / "all/package", "--data",
                                              folder / "all/data", "--headless", "--size", "480x270", "--fixed-step",
                                              "0.02", "--frames", std::to_string(packed.size() * 3 + 5)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The exit code alone is not trusted: an error line in the output fails the test too.
    EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;

    size_t drawn = 0;
    // When this variable is set, the pictures are copied to the folder it names, which must exist,
    // since copy_file makes none.
    const char* keep = std::getenv("CORVANE_MODEL_SHOTS");
    for (const auto& [bundle, prefab] : packed) {
        SCOPED_TRACE(prefab);
        EXPECT_TRUE(FiniteBounds(run.output, bundle)) << run.output;
        double covered = 0.0;
        for (const char* side : {"front", "back"}) {
            const Engine::Path shot = folder / "shots" / fmt::format("{}-{}.png", bundle, side);
            if (!Engine::Files::IsFile(shot)) {
                ADD_FAILURE() << "no picture " << shot.filename().string();
                continue;
            }
            // The better of the two sides counts, as a flat model may show on only one of them.
            covered =
                std::max(covered, Covered(Engine::ImageCodec::Decode(Engine::Files::ReadBytes(shot)).ToChannels(4)));
            if (keep) {
                // The name joins bundle, side and model, as in "m3-front-Box.png".
                std::filesystem::copy_file(shot,
                                           Engine::Path(keep) / fmt::format("{}-{}.png", shot.stem().string(),
                                                                            Engine::Path(prefab).stem().string()),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        // Of the 480 x 270 = 129600 pixels, 0.2 % is about 259.
        EXPECT_GT(covered, 0.002) << "something of the model is in the picture";
        drawn += covered > 0.002 && FiniteBounds(run.output, bundle) ? 1 : 0;
    }
    // Printed for the reader of the log; the count itself decides nothing.
    std::cout << fmt::format("{} of the {} models pack and draw; refused:\n{}", drawn, std::size(kVerdicts), refusals);
}

}  // namespace
}  // namespace Testing
