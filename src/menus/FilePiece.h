#pragma once
// One save slot's row on the title: its story title and its caption ("File 1").
// In data: {"fileStory": {"entity": path}, "fileID": {"entity": path}}, both labels.
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Label.h"

namespace halvik {

struct FilePiece {
  Ref<Label> fileStory;
  Ref<Label> fileID;
};

void ReadValue(const Json& j, FilePiece& out, FieldContext& ctx);
inline void CopyValue(const FilePiece& from, FilePiece& to, const CopyContext& ctx) {
  CopyValue(from.fileStory, to.fileStory, ctx);
  CopyValue(from.fileID, to.fileID, ctx);
}

}  // namespace halvik
