#!/usr/bin/python3
"""Drives python-dbusmock's NetworkManager (and a ModemManager stand-in) on a private bus, for the
tests and the demo: dial-up profiles, a modem device with its addresses, sessions on it.

nm_mock.py ADDRESS profile NAME gsm|cdma|pppoe|dun|wifi|vpn [UUID]
                                                                 prints the profile's path
nm_mock.py ADDRESS device NUMBER IP_IFACE CARRIER CLIENT PEER  prints the device's path
nm_mock.py ADDRESS activate PROFILE DEVICE NAME [STATE]          prints the session's path
nm_mock.py ADDRESS deactivate SESSION DEVICE
nm_mock.py ADDRESS refuse METHOD PATH INTERFACE IN_SIGNATURE [TIMES]
                                 the method answers "not authorized", for ever or only the next TIMES calls
nm_mock.py ADDRESS modem NUMBER MAKER MODEL PORT                 a modem of the ModemManager stand-in
"""
import sys
import uuid

import dbus

NM = 'org.freedesktop.NetworkManager'
NM_PATH = '/org/freedesktop/NetworkManager'
MOCK = 'org.freedesktop.DBus.Mock'
MM = 'org.freedesktop.ModemManager1'
MM_PATH = '/org/freedesktop/ModemManager1'

SETTINGS = {
    'gsm': ('gsm', {'gsm': {'apn': 'internet.mts.ru', 'username': 'mts', 'number': '*99#'}}),
    'cdma': ('cdma', {'cdma': {'number': '#777', 'username': 'mobile'}}),
    'pppoe': ('pppoe', {'pppoe': {'username': 'user@isp', 'service': 'isp'},
                        '802-3-ethernet': {'mtu': dbus.UInt32(1492)}}),
    'dun': ('bluetooth', {'bluetooth': {'type': 'dun', 'bdaddr': dbus.ByteArray(b'\x00\x11\x22\x33\x44\x55')},
                          'gsm': {'apn': 'internet'}}),
    'wifi': ('802-11-wireless', {'802-11-wireless': {'ssid': dbus.ByteArray(b'home'), 'mode': 'infrastructure'}}),
    'vpn': ('vpn', {'vpn': {'service-type': 'org.freedesktop.NetworkManager.openvpn'}}),
}

REFUSAL = ("raise dbus.exceptions.DBusException('Not authorized to do that', "
           "name='org.freedesktop.NetworkManager.PermissionDenied')")

# Runs inside the mock, which calls a method's code that is a function with the object and the
# call's arguments: the method's own code is kept aside and comes back after the refusals.
REFUSE_NEXT = f'''
interface, method, times = args
kept = self.methods[interface][method]
def refuse(obj, *_, kept=kept, left=[times], interface=interface, method=method):
    left[0] -= 1
    if left[0] <= 0:
        obj.methods[interface][method] = kept
    {REFUSAL}
self.methods[interface][method] = kept[:2] + (refuse,) + kept[3:]
'''


def main(address, command, *args):
    bus = dbus.bus.BusConnection(address)
    nm = bus.get_object(NM, NM_PATH) if command != 'modem' else None
    if command == 'profile':
        name, kind = args[:2]
        # A profile made again after a restart of NetworkManager keeps its uuid.
        profile_uuid = args[2] if len(args) > 2 else str(uuid.uuid4())
        nm_type, extra = SETTINGS[kind]
        settings = {'connection': {'id': name, 'type': nm_type, 'uuid': profile_uuid,
                                   'autoconnect': False},
                    'ipv4': {'method': 'auto'}}
        settings.update(extra)
        settings_obj = bus.get_object(NM, NM_PATH + '/Settings')
        print(settings_obj.AddConnection(settings, dbus_interface=NM + '.Settings'))
    elif command == 'device':
        number, ip_iface, carrier, client, peer = args
        device = f'{NM_PATH}/Devices/{number}'
        ip4 = f'{NM_PATH}/IP4Config/{number}'
        nm.AddObject(ip4, NM + '.IP4Config', {
            'AddressData': dbus.Array([dbus.Dictionary({'address': client, 'prefix': dbus.UInt32(32),
                                                        'peer': peer}, signature='sv')], signature='a{sv}'),
            'Gateway': '',
        }, [], dbus_interface=MOCK)
        nm.AddObject(device, NM + '.Device', {
            'DeviceType': dbus.UInt32(8),
            'Interface': carrier,
            'IpInterface': ip_iface,
            'Ip4Config': dbus.ObjectPath(ip4),
            'State': dbus.UInt32(30),
            'StateReason': dbus.Struct((dbus.UInt32(30), dbus.UInt32(0)), signature='uu'),
            'ActiveConnection': dbus.ObjectPath('/'),
            'AvailableConnections': dbus.Array([], signature='o'),
        }, [], dbus_interface=MOCK)
        print(device)
    elif command == 'activate':
        profile, device, name = args[:3]
        state = dbus.UInt32(int(args[3]) if len(args) > 3 else 2)
        print(nm.AddActiveConnection([device], profile, '/', name, state, dbus_interface=MOCK))
    elif command == 'deactivate':
        session, device = args
        nm.RemoveActiveConnection(device, session, dbus_interface=MOCK)
    elif command == 'refuse':
        method, path, interface, signature = args[:4]
        target = bus.get_object(NM, path)
        if len(args) > 4:
            target.AddMethod(MOCK, 'RefuseNext', 'ssi', '', REFUSE_NEXT, dbus_interface=MOCK)
            target.RefuseNext(interface, method, int(args[4]), dbus_interface=MOCK)
        else:
            target.AddMethod(interface, method, signature, '', REFUSAL, dbus_interface=MOCK)
    elif command == 'modem':
        number, maker, model, port = args
        mm = bus.get_object(MM, MM_PATH)
        mm.AddObject(f'{MM_PATH}/Modem/{number}', MM + '.Modem',
                     {'Manufacturer': maker, 'Model': model, 'PrimaryPort': port}, [], dbus_interface=MOCK)
    else:
        sys.exit(f'unknown command {command}')


if __name__ == '__main__':
    main(*sys.argv[1:])
