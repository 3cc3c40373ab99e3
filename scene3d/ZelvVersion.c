/* Version of the 3-D widget set, for `strings libZelv.a`. */
const char ZelvVersion[] = "@(#)Quon libZelv 3.2";
