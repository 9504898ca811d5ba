// The scene commands of group 2: store, recall, delete and name the unit's stored scenes, and
// move raw scene data. Each a call of its row in the command table.
#include "device/command_table.h"
#include "device/unit_commands.h"

namespace oberin {

DspResult UnitCommands::SaveScene(std::uint8_t scene, std::uint8_t immediately) {
    return run(command("SaveScene"), {scene, immediately});
}

DspResult UnitCommands::ReadScene(std::uint8_t from, std::uint8_t to) {
    return run(command("ReadScene"), {from, to});
}

DspResult UnitCommands::DeleteScene(std::uint8_t scene) {
    return run(command("DeleteScene"), {scene});
}

DspResult UnitCommands::SetSceneName(std::uint8_t scene, std::span<const std::uint8_t> name,
                                     std::uint8_t length) {
    return run(command("SetSceneName"), {scene, name, length});
}

DspResult UnitCommands::Get_Scene_Name(std::uint8_t scene) {
    return run(command("Get_Scene_Name"), {scene});
}

DspResult UnitCommands::SetSceneProfile(std::uint8_t scene, std::uint16_t start,
                                        std::span<const std::uint8_t> data, std::uint8_t length) {
    return run(command("SetSceneProfile"), {scene, start, data, length});
}

DspResult UnitCommands::GetSceneProfile(std::uint8_t scene, std::uint16_t start,
                                        std::uint8_t length) {
    return run(command("GetSceneProfile"), {scene, start, length});
}

DspResult UnitCommands::Get_Current_Scene() {
    return run(command("Get_Current_Scene"), {});
}

}  // namespace oberin
