/*
 * Turns the names found in model files and on paths into the names the model tool writes out.
 * Extension, FileNameOf and RemoveAll are plain text operations, and MeshPathOf and MeshNameOf
 * apply two of them with fixed arguments: the first yields the mesh path, the second takes such a
 * path and yields the bare name. FindBlendshapeName searches the two constant catalogues for a
 * name inside a channel name, and KindName gives the text for the kind it reports. Nothing here
 * touches the disk or keeps state between calls.
 */
#include "editor/modeltool/names.h"

#include <algorithm>
#include <cctype>

namespace glimmora::editor::modeltool {

// The spelling here is the result: FindBlendshapeName matches on a lower-cased copy but hands back
// the entry as written, so changing the case of a letter changes the shape name and leaves the
// matching as it was. The array size is repeated in names.h, and the two must agree when an entry
// is added or removed.
const std::array<std::string_view, 46> kExpressionNames{
    "browInnerUp",     "browOuterUp_L",  "browOuterUp_R",    "browDown_L",       "browDown_R",
    "cheekPuff",       "eyeBlink_L",     "eyeBlink_R",       "eyeLookDown_L",    "eyeLookDown_R",
    "eyeLookIn_L",     "eyeLookIn_R",    "eyeLookOut_L",     "eyeLookOut_R",     "eyeLookUp_L",
    "eyeLookUp_R",     "eyeSquint_L",    "eyeSquint_R",      "eyeWide_L",        "eyeWide_R",
    "jawForward",      "jawLeft",        "jawRight",         "jawOpen",          "jawOpenMouthClose",
    "mouthDimple_L",   "mouthDimple_R",  "mouthLeft",        "mouthRight",       "mouthFrown_L",
    "mouthFrown_R",    "mouthFunnel",    "mouthLowerDown_L", "mouthLowerDown_R", "mouthRollLower",
    "mouthRollUpper",  "mouthPucker",    "mouthSmile_L",     "mouthSmile_R",     "mouthShrugUpper",
    "mouthShrugLower", "mouthTightener", "mouthUpperUp_L",   "mouthUpperUp_R",   "noseSneer_L",
    "noseSneer_R"};

// Several entries contain an expression name once lower-cased: "brow02_browInnerUpward" contains
// "browinnerup". The prefix and the longer ending make the identity entry win, so shortening an
// entry can move a channel from one kind to the other. Order within the list matters only between
// matching entries of equal length, where the earlier one is kept.
const std::array<std::string_view, 105> kIdentityNames{"feature08_jawBConcave",
                                                       "feature08_jawBBulge",
                                                       "feature07_jawboneConcave",
                                                       "feature07_jawboneBulge",
                                                       "feature06_jawbonePointConcave",
                                                       "feature06_jawbonePointBulge",
                                                       "feature06_jawbonePointDownward",
                                                       "feature06_jawbonePointUpward",
                                                       "feature05_cheekConcave",
                                                       "feature05_cheekBulge",
                                                       "feature04_cheekboneBackward",
                                                       "feature04_cheekboneDownward",
                                                       "feature04_cheekboneForward",
                                                       "feature04_cheekboneUpward",
                                                       "feature04_cheekboneBulge",
                                                       "feature04_cheekboneConcave",
                                                       "feature03_jawBack",
                                                       "feature03_jawFront",
                                                       "feature03_jawFlat",
                                                       "feature03_jawPoint",
                                                       "feature03_jawShrink",
                                                       "feature03_jawStretch",
                                                       "feature02_headThin",
                                                       "feature02_headFat",
                                                       "feature02_headShort",
                                                       "feature02_headLong",
                                                       "feature01_superciliarisSunken",
                                                       "feature01_foreHeadBulge",
                                                       "feature01_foreHeadSunken",
                                                       "mouth05_mouthBackward",
                                                       "mouth05_mouthForward",
                                                       "mouth05_mouthBigger",
                                                       "mouth05_mouthSmaller",
                                                       "mouth05_mouthUpward",
                                                       "mouth05_mouthDownward",
                                                       "mouth04_mouthCornersUpward",
                                                       "mouth04_mouthCornersDownward",
                                                       "mouth04_mouthCornersStretch",
                                                       "mouth04_mouthCornersShrink",
                                                       "mouth03_lowerLipWide",
                                                       "mouth03_lowerLipThin",
                                                       "mouth03_lowerLipThick",
                                                       "mouth02_lipAlaDownward",
                                                       "mouth02_fishPearlBulge",
                                                       "mouth01_upperLipWiden",
                                                       "mouth01_upperLipThin",
                                                       "mouth01_upperLipThick",
                                                       "nose04_noseAlaBackward",
                                                       "nose04_noseAlaForward",
                                                       "nose04_noseAlaLower",
                                                       "nose04_noseAlaHigher",
                                                       "nose04_noseAlaNarrow",
                                                       "nose04_noseAlaWiden",
                                                       "nose03_noseTipSmaller",
                                                       "nose03_noseTipBigger",
                                                       "nose03_noseTipHigher",
                                                       "nose03_noseTipLower",
                                                       "nose03_noseTipUpward",
                                                       "nose03_noseTipDownward",
                                                       "nose02_noseBridgeNarrow",
                                                       "nose02_noseBridgeWiden",
                                                       "nose02_noseBridgeDownward",
                                                       "nose02_noseBridgeUpward",
                                                       "nose01_nasionNarrow",
                                                       "nose01_nasionWiden",
                                                       "nose01_nasionUpward",
                                                       "nose01_nasionDownward",
                                                       "eyes06_eyesBigger",
                                                       "eyes06_eyesSmaller",
                                                       "eyes05_outereyeCornerNarrow",
                                                       "eyes05_outereyeCornerEnlarge",
                                                       "eyes05_outereyeCornerShrink",
                                                       "eyes05_outereyeCornerStretch",
                                                       "eyes04_lowereyelidOuterDownward",
                                                       "eyes04_lowereyelidInnerDownward",
                                                       "eyes04_lowereyelidUpward",
                                                       "eyes04_lowereyelidDownward",
                                                       "eyes03_uppereyelidInnerUpward",
                                                       "eyes03_uppereyelidOuterUpward",
                                                       "eyes03_uppereyelidDownward",
                                                       "eyes03_uppereyelidUpward",
                                                       "eyes02_innereyeCornerNarrow",
                                                       "eyes02_innereyeCornerEnlarge",
                                                       "eyes02_innereyeCornerShrink",
                                                       "eyes02_innereyeCornerStretch",
                                                       "eyes01_eyesDownward",
                                                       "eyes01_eyesUpward",
                                                       "eyes01_eyesOutward",
                                                       "eyes01_eyesInward",
                                                       "brow04_browOuterInward",
                                                       "brow04_browOuterOutward",
                                                       "brow04_browOuterDownward",
                                                       "brow04_browOuterUpward",
                                                       "brow03_browMiddleInward",
                                                       "brow03_browMiddleOutUpward",
                                                       "brow03_browMiddleDownward",
                                                       "brow03_browMiddleUpward",
                                                       "brow02_browInnerInward",
                                                       "brow02_browInnerOutward",
                                                       "brow02_browInnerDownward",
                                                       "brow02_browInnerUpward",
                                                       "brow01_browInward",
                                                       "brow01_browOutward",
                                                       "brow01_browDownward",
                                                       "brow01_browUpward"};

// Takes an int rather than a Kind, so any number is accepted and one outside the enumeration reads
// as "other", like kOther itself. The views point at string literals and stay valid for the whole
// run.
std::string_view KindName(int kind) {
  switch (kind) {
    case kExpression:
      return "expression";
    case kIdentity:
      return "identity";
    default:
      return "other";
  }
}

// Expects a bare file name, since "/" gets no special treatment: a dot in a folder name would
// count too. Only the last dot matters, so "head.tar.gz" gives ".gz".
std::string Extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // The three tests cover no dot at all, a leading dot as in ".hidden", and a trailing dot as in
  // "name."; each gives an empty string, which compares unequal to any real extension.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
  return std::string(name.substr(dot));
}

// Both cuts move only the local view, and the text is copied once at the end, so the result does
// not depend on the lifetime of the caller's string. With "mesh/head/face.mesh" and ".mesh" the
// view shrinks to "face.mesh" and then to "face". A path ending in "/" gives an empty name.
std::string FileNameOf(std::string_view path, std::string_view extension) {
  if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos)
    path.remove_prefix(slash + 1);
  // The extension is matched exactly and taken off once at most: "face.mesh.mesh" becomes
  // "face.mesh", and "face.MESH" stays whole. With an empty extension the last component is
  // returned unchanged, which is how the resource audit calls it.
  if (!extension.empty() && path.ends_with(extension)) path.remove_suffix(extension.size());
  return std::string(path);
}

// Works on its own copy of the text, taken by value, and returns that copy. Tracing
// "a/./b/./c.mesh" without "./": the match at 2 is erased, giving "a/b/./c.mesh", the next one is
// found at 4, and "a/b/c.mesh" remains.
std::string RemoveAll(std::string text, std::string_view what) {
  // An empty search text is found at every position and erasing it removes nothing, so without
  // this return the loop below would never end.
  if (what.empty()) return text;
  // The search resumes at the cut itself and not behind it, because the erase has moved the rest
  // of the text down to that place. In "././x" the second "./" lands at 0 and would be missed if
  // the position were advanced.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

// Keeps the folders and the extension; only the "./" pieces go, so "./head/face.mesh" becomes
// "head/face.mesh".
std::string MeshPathOf(std::string_view name) {
  return RemoveAll(std::string(name), "./");
}

// Meant for the result of MeshPathOf, although a path without folders works as well. Folders are
// dropped, so "left/eye.mesh" and "right/eye.mesh" both give "eye".
std::string MeshNameOf(std::string_view meshPath) {
  return FileNameOf(meshPath, ".mesh");
}

// Tries every entry of both lists and keeps the longest match, because shorter names sit inside
// longer ones. For the channel "face.jawopenmouthclose", "jawOpen" matches first with 7 characters
// and "jawOpenMouthClose" then replaces it with 17. For "brow02_browinnerupward" the expression
// "browInnerUp" (11) gives way to the identity "brow02_browInnerUpward" (22).
Blendshape FindBlendshapeName(std::string_view channel) {
  // The answer when nothing matches. The channel is never lower-cased, so a channel spelled
  // "jawOpen" does not contain "jawopen" and comes back as itself, of kind kOther.
  Blendshape found{std::string(channel), kOther};
  // Length of the best match so far, shared by both searches through the capture; resetting it
  // between them would let a short identity name displace a longer expression name.
  std::size_t best = 0;
  // Generic in its first parameter because the two lists are arrays of different sizes and
  // therefore different types.
  const auto search = [&](auto const& list, int kind) {
    for (const std::string_view name : list) {
      std::string lower(name);
      // The cast to unsigned char matters, since std::tolower is undefined for negative values
      // other than EOF.
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // Strictly greater, so an equal length never replaces an earlier match. The length test also
      // comes first and spares the substring search for names that could not win.
      if (lower.size() > best && channel.find(lower) != std::string_view::npos) {
        found = {std::string(name), kind};
        best = lower.size();
      }
    }
  };
  // The order of these two calls is what gives the expression list precedence on equal lengths.
  search(kExpressionNames, kExpression);
  search(kIdentityNames, kIdentity);
  return found;
}

}  // namespace glimmora::editor::modeltool
