#!/usr/bin/env python3
"""Writes the committed seed corpus of the session-state fuzz target: states in JUCE's binary
XML wrapper (magic, little-endian length, UTF-8 XML, NUL) covering the accepted shape and the
refusals (size, nesting, root, non-finite values)."""
import os
import struct
import sys

IDS = {
    "vx_halvesa_infodump_btn": "0", "vx_halvesa_bypass_btn": "0", "vx_halvesa_phaseflip_btn": "0",
    "vx_halvesa_ostype_sldr": "0", "vx_halvesa_sc_btn": "0", "vx_halvesa_attack_sldr": "0.0",
    "vx_halvesa_release_sldr": "0.0", "vx_halvesa_ratio_sldr": "2", "vx_halvesa_in_sldr": "0.0",
    "vx_halvesa_out_sldr": "0.0", "vx_halvesa_mix_sldr": "0.0", "vx_halvesa_link_sldr": "1",
    "vx_halvesa_schpf_freq_sldr": "0", "vx_halvessa_hammer_btn": "0", "vx_halvesa_match_btn": "0",
}


def wrap(xml: str) -> bytes:
    body = xml.encode("utf-8")
    return struct.pack("<II", 0x21324356, len(body)) + body + b"\0"


def state(values=None, root="HLVS", name="Default", path="Default.HalvessaPreset", extra=""):
    values = dict(IDS, **(values or {}))
    params = "".join(f'<PARAM id="{k}" value="{v}"/>' for k, v in values.items())
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<{root} vx_halvesa_loadedname="{name}" '
            f'vx_halvesa_loadedpath="{path}" vx_halvesa_loadedmtime="1765700000000" '
            f'vx_halvesa_sessionfmt="1">{params}{extra}</{root}>')


def seeds():
    yield "default", wrap(state())
    yield "busy", wrap(state({"vx_halvesa_attack_sldr": "-37.5", "vx_halvesa_ratio_sldr": "6",
                              "vx_halvesa_in_sldr": "12.25", "vx_halvesa_mix_sldr": "40.0",
                              "vx_halvesa_ostype_sldr": "1", "vx_halvesa_schpf_freq_sldr": "9",
                              "vx_halvesa_match_btn": "1", "vx_halvesa_bypass_btn": "1"},
                             name="Drums/Room", path="Drums/Room.HalvessaPreset",
                             extra='<EXTRA id="vx_halvesa_width" value="570"/><EXTRA id="vx_halvesa_theme_btn" value="1"/>'))
    yield "lower_case_root", wrap(state(root="hlvs"))
    yield "foreign_root", wrap(state(root="OTHER"))
    yield "non_finite", wrap(state({"vx_halvesa_out_sldr": "nan", "vx_halvesa_in_sldr": "inf",
                                    "vx_halvesa_link_sldr": "-1e39"}))
    yield "outside_bank", wrap(state(name="../../x", path="../../etc/passwd"))
    yield "ab_slots", wrap(state(extra='<ABSlots a="1"><PARAM id="vx_halvesa_in_sldr" value="3"/></ABSlots>'))
    yield "gain_reduction_entry", wrap(state({"vx_halvesa_gainreduction_val": "0.5"}))
    yield "deep", wrap("<HLVS>" + "<a>" * 70 + "</a>" * 70 + "</HLVS>")
    yield "plain_xml", state().encode("utf-8")
    yield "truncated", wrap(state())[:40]
    yield "empty_root", wrap("<HLVS/>")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "session_state")
    os.makedirs(out, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
