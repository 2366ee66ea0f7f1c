"""The effects' pictures drawn from code alone: the bill a purchase throws and the bubbles that rise over
the character's head (their templates are in props.py)."""

from drawing import Canvas, hex_rgba

BILL_GREEN = "#4CB050"
BILL_DARK = "#2E7D32"
# The bubbles' names and colours: each a face on a disc of its colour.
BUBBLES = {"Cool": "#3FA9F5", "Cute": "#FF8FC8", "Happy": "#FFC93C", "Kiss": "#FF4F6D"}


def pictures():
    """Sprite key -> PNG bytes."""
    drawn = {}
    bill = Canvas(64, 32, [0, 0, 0, 0])
    bill.polygon([(2, 4), (62, 4), (62, 28), (2, 28)], hex_rgba(BILL_GREEN))
    bill.ellipse(32, 16, 8, 8, hex_rgba("#F2E6B3"))
    drawn["Effects/Bill"] = bill.png()
    # Drawn K times the 96-pixel design: the bubbles stand up to about 400 pixels tall on a 1125 x 2436
    # phone, so that they are never magnified.
    K = 6
    for name, colour in BUBBLES.items():
        c = Canvas(96 * K, 96 * K, [0, 0, 0, 0])
        c.ellipse(48 * K, 44 * K, 40 * K, 36 * K, hex_rgba("#FFFFFF"))
        c.polygon([(38 * K, 74 * K), (50 * K, 74 * K), (34 * K, 92 * K)], hex_rgba("#FFFFFF"))
        c.ellipse(48 * K, 44 * K, 30 * K, 28 * K, hex_rgba(colour))
        if name == "Cool":
            c.polygon([(24 * K, 34 * K), (72 * K, 34 * K), (70 * K, 44 * K), (26 * K, 44 * K)], hex_rgba("#212121"))
            c.polygon([(36 * K, 56 * K), (60 * K, 56 * K), (58 * K, 60 * K), (38 * K, 60 * K)], hex_rgba("#212121"))
        elif name == "Cute":
            c.ellipse(38 * K, 40 * K, 4 * K, 6 * K, hex_rgba("#212121"))
            c.ellipse(58 * K, 40 * K, 4 * K, 6 * K, hex_rgba("#212121"))
            c.ellipse(30 * K, 52 * K, 5 * K, 3 * K, hex_rgba("#FFFFFF80"))
            c.ellipse(66 * K, 52 * K, 5 * K, 3 * K, hex_rgba("#FFFFFF80"))
        elif name == "Happy":
            c.ellipse(38 * K, 38 * K, 4 * K, 4 * K, hex_rgba("#212121"))
            c.ellipse(58 * K, 38 * K, 4 * K, 4 * K, hex_rgba("#212121"))
            c.ellipse(48 * K, 54 * K, 14 * K, 8 * K, hex_rgba("#212121"))
            c.ellipse(48 * K, 50 * K, 14 * K, 6 * K, hex_rgba(colour))
        else:
            c.ellipse(40 * K, 44 * K, 9 * K, 8 * K, hex_rgba("#FFFFFF"))
            c.ellipse(56 * K, 44 * K, 9 * K, 8 * K, hex_rgba("#FFFFFF"))
            c.polygon([(32 * K, 47 * K), (64 * K, 47 * K), (48 * K, 64 * K)], hex_rgba("#FFFFFF"))
        drawn["Bubbles/" + name] = c.png()
    return drawn
