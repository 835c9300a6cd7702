# Fixture included by includes.ol.
struct Size:
    w: Int
    h: Int

fn area(s: Size) -> Int:
    return s.w * s.h
