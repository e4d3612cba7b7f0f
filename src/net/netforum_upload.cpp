// Uploads and downloads: the block upload with its progress bar on the screen, the portrait and
// level uploads, the download screen ("I_DOWNLOAD") with its list and the update request.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <vector>

#include "data/hooks.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "net/hooks.h"
#include "net/netforum_actions.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "net/setup_calls.h"
#include "platform/jpeg/jpeg.h"
#include "platform/sys/paths.h"
#include "ui/screen/file_chooser.h"
#include "ui/screen/modal_dialog.h"

namespace {

namespace gdi = plat::gdi;

constexpr uint32_t kUncompressed = 0x8000;
constexpr int32_t kPortraitSubCode = 7;
constexpr int32_t kLevelSubCode = 17;
constexpr int32_t kLastBlock = -1;
constexpr int kPortraitWidth = 100, kPortraitHeight = 135;
constexpr uint32_t kDownloadRequest = 104;
constexpr uint32_t kDownloadListRequest = 103;
constexpr uint32_t kUpdateRequest = 21;
constexpr int kDownloadList = 0;

// The progress bar: black up to the blocks sent, light grey to its end, the text centred over it.
constexpr int kBarLeft = 70, kBarTop = 65, kBarRight = 954, kBarBottom = 91, kBarWidth = 884;
constexpr int kProgressFont = 2;

// Does nothing when the display, its front surface or a device context is missing, so an upload
// goes on without a bar. The divisor fullBlocks + 1 counts the last, partly filled block too and
// is never zero: with fullBlocks 3 and block 2 the black part ends at 70 + 2 * 884 / 4 = 512.
void draw_progress(int block, int fullBlocks) {
  if (!dxDispDev) return;
  gdi::HDC dc = nullptr;
  plat::dd::Surface* front = dxDispDev->getFront();
  if (!front || dxDispDev->getSurfaceDC(front, &dc) != 0 || !dc) return;
  const int split = kBarLeft + block * kBarWidth / (fullBlocks + 1);
  const plat::RECT done{kBarLeft, kBarTop, split, kBarBottom};
  const plat::RECT rest{split, kBarTop, kBarRight, kBarBottom};
  gdi::FillRect(dc, &done, gdi::RGB(0, 0, 0));
  gdi::FillRect(dc, &rest, gdi::RGB(200, 200, 200));
  if (fonts[kProgressFont]) gdi::SelectObject(dc, fonts[kProgressFont]);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, gdi::RGB(255, 0, 0));
  plat::RECT text{kBarLeft, kBarTop, kBarRight, kBarBottom - 1};
  gdi::DrawText(dc, "Upload l\xE4uft...", -1, &text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
  dxDispDev->releaseSurfaceDC(front, dc);
}

// The file chooser with the pattern; the chosen file's host path, or empty.
std::string choose_upload(const char* pattern) {
  FileChooserRequest request{};
  std::snprintf(request.title, sizeof request.title, "Upload");
  std::snprintf(request.filter, sizeof request.filter, "%s", pattern);
  // Cleared before the dialog runs, so a result left by an earlier dialog cannot pass for a
  // choice.
  dialogResult = 0;
  setupCalls.runDialog(file_chooser_proc, &request);
  if (dialogResult != 1 || request.path[0] == '\0') return {};
  request.path[sizeof request.path - 1] = '\0';
  return plat::host_path(request.path).string();
}

// The file's size (-1 when it cannot be read).
int64_t file_size(const std::string& path) {
  // The error_code overload reports a missing or unreadable file through `error` instead of
  // throwing.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<int64_t>(size);
}

bool read_whole(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// Cuts the data into full blocks of kBlockData bytes plus one last block that is always sent. With
// size = 2 * kBlockData + 5, blocks is 3: two full blocks numbered 2 and 3, then number -1 with 5
// bytes at offset 2 * kBlockData. An exact multiple ends with a last block of size 0. A negative
// size, or a positive one without data, sends nothing.
void CNetForumClient::UploadFile(int32_t size, const uint8_t* data, uint32_t type, int32_t subCode) {
  if (size < 0 || (size > 0 && !data)) return;
  const int32_t fullBlocks = size / forum::kBlockData;
  forum::UploadBlock block{};
  block.subCode = subCode;
  block.blocks = fullBlocks + 1;
  int32_t offset = 0;
  for (int32_t i = 0; i < fullBlocks; ++i) {
    block.size = forum::kBlockData;
    block.offset = offset;
    block.number = i + 2;
    std::memcpy(block.data, data + offset, forum::kBlockData);
    Send(&block, sizeof block, type);
    offset += forum::kBlockData;
    draw_progress(i, fullBlocks);
  }
  // The block is reused and goes out at its full size, so bytes of the previous block would
  // otherwise follow the shorter last part.
  std::memset(block.data, 0, sizeof block.data);
  block.size = size - offset;
  block.offset = offset;
  block.number = kLastBlock;
  if (size > offset) std::memcpy(block.data, data + offset, static_cast<size_t>(size - offset));
  Send(&block, sizeof block, type);
}

int OnUploadPicture() {
  CNetForumClient& c = netForumClient;
  const std::string path = choose_upload("*.jpg");
  if (path.empty()) return 1;
  // A portrait is small: anything larger than a download is no portrait.
  const int64_t size = file_size(path);
  // An unreadable file arrives here as -1 and is dropped without a message, like an empty one.
  if (size <= 0 || size > kMaxDownloadBytes) return 1;
  std::vector<uint8_t> image;
  if (!read_whole(path, &image) || image.empty()) return 1;
  plat::JpegInfo info;
  if (!plat::jpeg_read_info(image.data(), image.size(), &info)) return 1;
  if (info.width != kPortraitWidth || info.height != kPortraitHeight) {
    // The literal is split after \xDF because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    forumCalls.showMessage(
        "Falsche Bildgr\xF6\xDF"
        "e\nDas Protrait mu\xDF eine Gr\xF6\xDF"
        "e von 100x135 Pixeln haben!");
    return 1;
  }
  c.UploadFile(static_cast<int32_t>(image.size()), image.data(), forum::kUploadType | kUncompressed, kPortraitSubCode);
  char name[forum::kNameSize];
  {
    // The lock covers the portrait with its size and the copy of the user name; the message and
    // the request come after its release and use the local copy. The buffer goes back through
    // free, so it has to come from malloc or its kin.
    std::lock_guard hold(c.tableLock);
    std::free(c.portrait);
    c.portrait = nullptr;
    c.portraitSize = 0;
    copy_field(name, sizeof name, c.userName, sizeof c.userName);
  }
  forumCalls.showMessage("Bild wurde abgeschickt\nWarten Sie auf die Freischaltung");
  c.SendName(forum::kPortraitRequest, name, forum::kNameRequestSize);
  return 1;
}

int OnDownloadUpload() {
  const std::string path = choose_upload("*.*");
  if (path.empty()) return 1;
  const int64_t size = file_size(path);
  if (size > kMaxDownloadBytes) {
    forumCalls.showMessage("Datei ist zu gro\xDF!\n");
    return 1;
  }
  std::vector<uint8_t> level;
  // The size is tested again on the bytes read, since the file can change between file_size and
  // read_whole.
  if (size <= 0 || !read_whole(path, &level) || level.empty() || static_cast<int64_t>(level.size()) > kMaxDownloadBytes)
    return 1;
  netForumClient.UploadFile(static_cast<int32_t>(level.size()), level.data(), forum::kUploadType, kLevelSubCode);
  forumCalls.showMessage("Level wurde abgeschickt\n");
  return 1;
}

int OnDownloadDownload() {
  CNetForumClient& c = netForumClient;
  char name[forum::kDownloadNameSize] = {};
  {
    std::lock_guard hold(c.tableLock);
    // The row is checked under the same lock that guards the names and their count, because the
    // list can have been emptied since the row was chosen. The request is then sent from the local
    // copy, outside the lock.
    const int row = c.selectedDownload.load();
    if (row < 0 || row >= c.downloadCount || row >= forum::kDownloads) return 1;
    copy_field(name, sizeof name, c.downloads[row], sizeof c.downloads[row]);
    copy_field(c.downloadName, sizeof c.downloadName, name, sizeof name);
  }
  c.Send(name, sizeof name, kDownloadRequest);
  return 1;
}

void CNetForumClient::FillDownloadList() {
  if (currentScreen.load() != NFS_DOWNLOAD) return;
  netHooks.listAdd(kDownloadList, nullptr);
  std::lock_guard hold(tableLock);
  for (int i = 0; i < downloadCount && i < forum::kDownloads; ++i) {
    char name[forum::kDownloadNameSize];
    copy_field(name, sizeof name, downloads[i], sizeof downloads[i]);
    netHooks.listAdd(kDownloadList, name);
  }
}

// A row outside the list leaves the earlier selection in place.
void CNetForumClient::SelectDownloadRow(int32_t row) {
  if (currentScreen.load() != NFS_DOWNLOAD) return;
  std::lock_guard hold(tableLock);
  if (row >= 0 && row < downloadCount) selectedDownload.store(row);
}

// The count is zeroed first so that no old rows are listed, and its lock ends before
// FillDownloadList takes tableLock itself. The screen is stored before that call, which returns at
// once on any other screen. Row 0 is selected although the list is empty; OnDownloadDownload
// refuses it until there are entries.
int EnterIDownload() {
  CNetForumClient& c = netForumClient;
  {
    std::lock_guard hold(c.tableLock);
    c.downloadCount = 0;
  }
  c.currentScreen.store(NFS_DOWNLOAD);
  c.FillDownloadList();
  c.selectedDownload.store(0);
  netHooks.listSelect(kDownloadList, 0);
  // Reset before the request goes out; done afterwards, it could wipe out the state of a reply
  // already in.
  c.replyState.store(-1);
  c.SendWord(kDownloadListRequest, 0);
  return 1;
}

int EnterIGetUpdate() {
  CNetForumClient& c = netForumClient;
  c.currentScreen.store(NFS_UPDATE);
  c.SendWord(kUpdateRequest, 1);
  return 1;
}
