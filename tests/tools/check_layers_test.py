#!/usr/bin/env python3
"""tools/check_layers.py: which includes it lets through and which it refuses, case by case."""
import importlib.util
import pathlib
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
spec = importlib.util.spec_from_file_location("check_layers", ROOT / "tools" / "check_layers.py")
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)


def problem(source, target):
    return check_layers.problem(pathlib.PurePosixPath(source), target)


class GameFloors(unittest.TestCase):
    ALLOWED = [
        ("game/combat/levels.cpp", "game/combat/levels.h"),            # its own folder
        ("game/combat/levels.cpp", "game/model/list_extensions.h"),     # the rules below everything
        ("game/combat/spawn_enemy2.h", "game/state/game_state.h"),      # the register below the subsystems
        ("game/combat/spawn_enemy2.h", "game/economy/wallet.h"),        # a floor below
        ("game/economy/wallet.h", "game/placement/snap_controller.h"),  # two floors below
        ("game/progress/start_next_level.h", "game/combat/levels.h"),
        ("game/characters/player.h", "game/economy/wallet.h"),
        ("game/state/game_state.h", "game/model/save_file_list.h"),
        ("game/state/game_state.h", "engine/core/events.h"),
        ("game/model/offline_time.h", "engine/system/wall_clock.h"),
        ("game/register_game_types.cpp", "game/progress/register_progress.h"),  # the top of game/
        ("game/register_game_types.cpp", "game/register_game_types.h"),
        ("app/holdline/main.cpp", "game/register_game_types.h"),
    ]
    REFUSED = [
        ("game/combat/mobs_collision.cpp", "game/characters/player.h", "a floor above"),
        ("game/economy/gold.cpp", "game/progress/ui_text_level.h", "a floor above"),
        ("game/presentation/audio_manager.h", "game/placement/hp_bar.h", "on its own floor"),
        ("game/state/game_state.h", "game/combat/levels.h", "a floor above"),
        ("game/model/gem_amount.h", "game/state/game_state.h", "a floor above"),
        ("game/model/gem_amount.h", "engine/core/scene.h", "engine/system alone"),
        ("game/combat/levels.h", "game/register_game_types.h", "at its top"),
        ("game/newfolder/thing.h", "game/combat/levels.h", "has no floor"),
        ("game/combat/levels.h", "app/holdline/options.h", "a layer above"),
        ("engine/core/scene.h", "engine/render/camera.h", "a floor above"),
    ]

    def test_includes_that_point_down_pass(self):
        for source, target in self.ALLOWED:
            with self.subTest(source=source, target=target):
                self.assertIsNone(problem(source, target))

    def test_includes_that_point_up_or_sideways_are_refused_with_why(self):
        for source, target, why in self.REFUSED:
            with self.subTest(source=source, target=target):
                self.assertIn(why, problem(source, target) or "")

    def test_every_game_folder_has_a_floor(self):
        folders = {p.name for p in (ROOT / "game").iterdir() if p.is_dir() and any(p.rglob("*.h"))}
        floored = {f for floor in check_layers.GAME_FLOORS for f in floor}
        self.assertEqual(folders - floored, set())

    def test_the_tree_as_it_stands_passes(self):
        self.assertEqual(check_layers.main(), 0)


if __name__ == "__main__":
    unittest.main()
