#!/usr/bin/env python3
"""Writes ipv4_cases.inc: expected results of IPToLong, LongToIP, MatchCIDR
and IPMatch.

Well-formed dotted quads, networks and prefix lengths get their answers from
Python's ipaddress module. The library's own rules differ from it in places,
and there the answer comes from a model of those rules written here:
  - a part may have leading zeros ('010' is 10) and be empty ('1..2.3');
  - a space ends a part like a point, other characters are skipped;
  - exactly three points, at most four parts, at most three digits a part,
    every part at most 255, else 0 (a part of four digits is no address);
  - a prefix length must be 1 to 32 (0 is refused, unlike ipaddress);
  - IPMatch compares pattern parts with "*" and "?" against address parts.
For every text the model can read that ipaddress also accepts, the two are
checked against each other before anything is written.
"""
import ipaddress
import random


def parse(text):
    if not text or text.count('.') != 3:
        return 0
    result, shift, part, digits = 0, 0, 0, 0
    for i, ch in enumerate(text):
        if ch.isdigit():
            digits += 1
            if digits > 3:
                return 0
            part = part * 10 + int(ch)
        if ch in '. ' or i == len(text) - 1:
            shift += 8
            if shift > 32 or part > 255:
                return 0
            result += part << (32 - shift)
            part, digits = 0, 0
    return result


def looks_like_ipv4(text):
    if len(text) > 16:
        return False
    points, digits, content = 0, 0, False
    for ch in text:
        if ch.isdigit():
            digits += 1
            if digits > 3:
                return False
            content = True
        elif ch == '.':
            points += 1
            if points > 3 or not content:
                return False
            digits, content = 0, False
        elif ch in '?*':
            content = True
        else:
            return False
    return True


def match_cidr(address, network):
    if not looks_like_ipv4(address):
        return 0
    slash = network.find('/')
    if slash < 1 or slash > 15:
        return 0
    base = network[:slash].strip(' \t')
    if not looks_like_ipv4(base):
        return 0
    rest = network[slash + 1:].lstrip(' \t')
    digits = ''
    for ch in rest:
        if not ch.isdigit():
            break
        digits += ch
    length = int(digits) if digits else 0
    if not 1 <= length <= 32:
        return 0
    mask = (0xFFFFFFFF << (32 - length)) & 0xFFFFFFFF
    return 255 if parse(base) & mask == parse(address) & mask else 0


def part_matches(pattern, part):
    if pattern.lower() == part.lower() or pattern == '*':
        return True
    if not (1 <= len(pattern) <= 3 and 1 <= len(part) <= 3 and part.isdigit()):
        return False
    if '*' not in pattern:
        return len(pattern) == len(part) and all(p in ('?', a) for p, a in zip(pattern, part))
    if pattern[0] == '*':
        tail = pattern[1:]
        if '*' in tail or len(tail) > len(part):
            return False
        return all(p in ('?', a) for p, a in zip(reversed(tail), reversed(part)))
    head = pattern[:pattern.index('*')]
    return len(head) <= len(part) and all(p in ('?', a) for p, a in zip(head, part))


def pieces(text):
    return [p for p in text[:1024].split('.') if p]


def ip_match(pattern, address):
    p, a = pieces(pattern), pieces(address)
    if not p or len(a) != 4 or len(p) > 4:
        return 0
    return 255 if all(part_matches(x, y) for x, y in zip(p, a)) else 0


def check_against_ipaddress(text, value):
    try:
        reference = int(ipaddress.IPv4Address(text))
    except ValueError:
        return
    assert reference == value, (text, reference, value)


def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"').replace('\t', '\\t') + '"'


def main():
    rng = random.Random(5505)
    texts = ['192.168.1.1', '255.255.255.255', '0.0.0.0', '1.2.3', '300.1.1.1', '', '10.1.2', '1..2.3',
             '256.1.1.1', '1.2.3.4 ', '1.2.3.4  ', ' 1.2.3.4', '192.168.100.1000', '192.168.100.100 ',
             '192.168.100.100', '010.001.000.009', '0192.168.1.1', '1.2.3.2550', '1.2.3.', '.1.2.3',
             '...', '1.2.3.4.5', 'a.b.c.d', '1a.2b.3c.4d', '1.2.3.4x', '1 .2.3.4', '1.2 3.4.5',
             '127.0.0.1', '8.8.8.8', '1.2.3.255', '1.2.3.256', '999.999.999.999', '1.2.3.4/24',
             '12.34.56.78\t', '00000.1.2.3', '1.2.3.' + '4' * 40, ' ' * 20 + '1.2.3.4']
    for _ in range(200):
        texts.append(str(ipaddress.IPv4Address(rng.getrandbits(32))))
    for _ in range(60):
        texts.append('.'.join(str(rng.choice([rng.randint(0, 255), rng.randint(0, 999), ''])) for _ in range(4)))
    to_long = []
    for t in texts:
        value = parse(t)
        check_against_ipaddress(t, value)
        to_long.append('    {%s, %du},' % (c_string(t), value))

    values = [0, 1, 16909060, 3232235777, 4294967295, 4294967296, -1, -16909060, 2.9, -2.9, 1e20, -1e20,
              2 ** 53 + 2 ** 32 + 7, 4294967295.999]
    values += [rng.getrandbits(32) for _ in range(100)]
    to_ip = []
    for v in values:
        low = int(float(v)) % 2 ** 32  # truncate toward zero, keep the low 32 bits
        to_ip.append('    {%r, %s},' % (float(v), c_string(str(ipaddress.IPv4Address(low)))))

    cidr = [('192.168.1.20', '192.168.1.0/24'), ('192.168.2.20', '192.168.1.0/24'), ('10.1.2.3', ' 10.0.0.0 /8'),
            ('10.1.2.3', '10.0.0.0/0'), ('10.1.2.3', '10.0.0.0/33'), ('10.1.2.3', '10.0.0.0'),
            ('10.1.2.3x', '10.0.0.0/8'), ('10.1.2.3', '10.0.0.0/ 8'), ('10.1.2.3', '10.0.0.0/8x'),
            ('10.1.2.3', '/8'), ('10.1.2.3', '10.0.0.0/'), ('1.2.3.4', '1.2.3.4/32'), ('1.2.3.5', '1.2.3.4/32'),
            ('0.0.0.0', '128.0.0.0/1'), ('127.255.255.255', '128.0.0.0/1'), ('128.0.0.0', '128.0.0.0/1'),
            ('10.1.2.3', '10.0.0.0/00008'), ('10.1.2.3', '10.0.0.0/99999999999999999999'),
            ('10.1.2.3', '\t10.0.0.0\t/8'), ('10.1.2.3', '10.0.0.0.0/8'), ('10.1.2.3', '10..0.0/8'),
            ('1.2.3', '0.0.0.0/1'), ('', '0.0.0.0/8'), ('10.1.2.3', '1000.0.0.0/8'),
            ('10.1.2.3', '        10.0.0.0/8'), ('10.*.*.*', '10.0.0.0/8'), ('10.1.2.3 ', '10.0.0.0/8'),
            ('10.1.2.3', '12345678901234567/8'), ('192.168.100.1000', '192.168.100.0/24')]
    for _ in range(300):
        address = ipaddress.IPv4Address(rng.getrandbits(32))
        length = rng.randint(1, 32)
        net = ipaddress.IPv4Network('%s/%d' % (ipaddress.IPv4Address(rng.getrandbits(32)), length), strict=False)
        if rng.random() < 0.5:  # often inside, at either end or in between
            address = net[rng.choice([0, -1, rng.randrange(net.num_addresses)])]
        base = rng.choice([net.network_address, net.broadcast_address, address])
        cidr.append((str(address), '%s/%d' % (base, length)))
    cidr_rows = []
    for address, network in cidr:
        expected = match_cidr(address, network)
        plain = set(address + network) <= set('0123456789./')
        try:  # on plain texts ipaddress agrees wherever it reads them
            net = ipaddress.IPv4Network(network, strict=False)
            if plain and net.prefixlen >= 1:
                assert expected == (255 if ipaddress.IPv4Address(address) in net else 0), (address, network)
        except ValueError:
            pass
        cidr_rows.append('    {%s, %s, %d},' % (c_string(address), c_string(network), expected))

    matches = [('192.168.*.*', '192.168.1.20'), ('192.168', '192.168.1.20'), ('192.168.1?.*', '192.168.15.3'),
               ('192.168.1?.*', '192.168.150.3'), ('*.*.*.*', '1.2.3.4'), ('1.2.3.4.5', '1.2.3.4'),
               ('10.*', '10.0.0'), ('10.*5', '10.25.0.0'), ('10.2*', '10.125.0.0'), ('2*5.*', '2.1.1.1'),
               ('2*5.*', '20.1.1.1'), ('2*5.*', '255.1.1.1'), ('*5*.*', '25.1.1.1'), ('*.*.*.*', 'a.b.c.d'),
               ('A.*', 'a.1.1.1'), ('', '1.2.3.4'), ('...', '1.2.3.4'), ('1..2', '1.2.3.4'), ('1.2', '1..2.3.4'),
               ('1*', '1234.1.1.1'), ('*4', '1234.1.1.1'), ('1??', '123.1.1.1'), ('1??', '12.1.1.1'),
               ('?', '7.1.1.1'), ('?', 'x.1.1.1'), ('*??', '5.1.1.1'), ('*??', '15.1.1.1'),
               ('*1?', '215.1.1.1'), ('1?*', '1.1.1.1'), ('1?*', '10.1.1.1'), ('*', '1.2.3.4'),
               ('1.2.3.4', '1.2.3.4'), ('1.2.3.5', '1.2.3.4'), ('01.2.3.4', '1.2.3.4'),
               ('1.2.3.4', '1.2.3.4.'), ('.1.2.3.4.', '1.2.3.4'), ('12a', '12a.1.1.1'), ('1?a', '12a.1.1.1'),
               ('10.0.0.*', '10.0.0.255'), ('10.0.0.2?', '10.0.0.25'), ('10.0.0.2?', '10.0.0.250'),
               ('*0', '0.1.1.1'), ('*00', '0.1.1.1')]
    for _ in range(150):
        address = str(ipaddress.IPv4Address(rng.getrandbits(32)))
        parts = address.split('.')
        pattern_parts = []
        for part in parts[:rng.randint(1, 4)]:
            choice = rng.random()
            if choice < 0.25:
                pattern_parts.append('*')
            elif choice < 0.5:
                pattern_parts.append(''.join(c if rng.random() < 0.6 else '?' for c in part))
            elif choice < 0.65:
                pattern_parts.append('*' + part[-rng.randint(1, len(part)):])
            elif choice < 0.8:
                pattern_parts.append(part[:rng.randint(1, len(part))] + '*')
            else:
                pattern_parts.append(str(rng.randint(0, 255)))
        matches.append(('.'.join(pattern_parts), address))
    match_rows = ['    {%s, %s, %d},' % (c_string(p), c_string(a), ip_match(p, a)) for p, a in matches]

    with open('ipv4_cases.inc', 'w') as out:
        out.write('// Generated by gen_ipv4_cases.py; do not edit.\n')
        out.write('const ToLongCase kToLongCases[] = {\n%s\n};\n\n' % '\n'.join(to_long))
        out.write('const ToIpCase kToIpCases[] = {\n%s\n};\n\n' % '\n'.join(to_ip))
        out.write('const CidrCase kCidrCases[] = {\n%s\n};\n\n' % '\n'.join(cidr_rows))
        out.write('const IpMatchCase kIpMatchCases[] = {\n%s\n};\n' % '\n'.join(match_rows))


if __name__ == '__main__':
    main()
