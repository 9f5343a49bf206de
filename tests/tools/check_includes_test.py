#!/usr/bin/env python3
"""The include-direction check on small trees: each wrong-way include it must refuse, the ways
in that are allowed, and what it prints. Run by ctest (label "layout")."""

import contextlib
import importlib.util
import io
import pathlib
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-includes.py"
_spec = importlib.util.spec_from_file_location("check_includes", SCRIPT)
check_includes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_includes)


def run_check(files):
    """Writes the files ({relative path: text}) into a fresh tree and runs the check on it."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for relative, text in files.items():
            path = root / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_includes.main(["check-includes.py", str(root)])
        return code, out.getvalue()


class WrongWayIncludes(unittest.TestCase):
    CASES = (
        ("core/Processor.cpp", '#include "editor/PluginEditor.h"'),
        ("core/Processor.h", "#include <bank/BankIndex.h>"),
        ("dsp/Filter.cpp", '#include "bank/BankIndex.h"'),
        ("platform/Trash.cpp", '#include "editor/Theme.h"'),
        ("core/storage/BankFolder.cpp", '#include "dsp/GainCurve.h"'),
        ("core/storage/BankFolder.cpp", '#include "editor/Theme.h"'),
        ("core/storage/PresetFile.h", '#include "core/PluginProcessor.h"'),
        ("core/storage/PresetFile.cpp", '#include "core/SlotBank.h"'),
        # A path relative to the including file reaches the same header.
        ("core/storage/PresetFile.cpp", '#include "../PluginProcessor.h"'),
        ("dsp/sub/Filter.cpp", '  #  include "../../editor/Theme.h"'),
        ("core/Processor.cpp", '#include "standalone/JackServerWatch.h"'),
        ("editor/PluginEditor.cpp", '#include "standalone/AudioDeviceNotice.h"'),
        ("bank/Browser.cpp", '#include "standalone/AudioDeviceNotice.h"'),
    )

    def test_each_is_refused_naming_the_file_line_and_include(self):
        for path, line in self.CASES:
            with self.subTest(path=path, line=line):
                tree = {path: "#pragma once\n" + line + "\n",
                        "core/PluginProcessor.h": "", "core/SlotBank.h": "", "editor/Theme.h": ""}
                code, out = run_check(tree)
                self.assertEqual(code, 1, out)
                written = line.split("include", 1)[1].strip()[1:-1]
                self.assertIn(f'{path}:2: includes "{written}"', out)

    def test_a_leaf_the_storage_layer_may_include_must_stay_a_leaf(self):
        code, out = run_check({"core/ParameterIds.h": '#include "core/PluginProcessor.h"\n',
                               "core/storage/TextRules.cpp": '#include "core/ParameterIds.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn('core/ParameterIds.h:1: includes "core/PluginProcessor.h"', out)


class AllowedIncludes(unittest.TestCase):
    def test_a_tree_that_keeps_the_directions_passes(self):
        code, out = run_check({
            "core/PluginProcessor.cpp": '#include "core/storage/PresetFile.h"\n#include "dsp/Filter.h"\n',
            "core/storage/PresetFile.cpp": ('#include "core/storage/BankFolder.h"\n#include "core/ParameterIds.h"\n'
                                            '#include "core/SafeNumberText.h"\n#include "platform/Folders.h"\n'
                                            '#include <juce_core/juce_core.h>\n'),
            "core/ParameterIds.h": "#include <juce_core/juce_core.h>\n",
            "dsp/Filter.cpp": '#include "core/ParameterIds.h"\n',
            "editor/PluginEditor.cpp": '#include "bank/Browser.h"\n#include "core/PluginProcessor.h"\n',
            "bank/Browser.cpp": '#include "editor/Theme.h"\n#include "core/storage/BankFolder.h"\n',
            "standalone/Window.cpp": '#include "editor/PluginEditor.h"\n#include "core/Clock.h"\n',
            "tests/core/ProcessorTest.cpp": '#include "editor/PluginEditor.h"\n',
            "core/Notes.txt": '#include "editor/PluginEditor.h"\n',
        })
        self.assertEqual(code, 0, out)
        self.assertIn("include directions hold", out)

    def test_commented_out_includes_do_not_count(self):
        code, out = run_check({"core/Processor.cpp": '// #include "editor/PluginEditor.h"\n'})
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
