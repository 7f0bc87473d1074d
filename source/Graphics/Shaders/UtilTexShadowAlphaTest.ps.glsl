// Black with the texel's alpha; nothing where the texel is fully transparent.
uniform sampler2D diffuseTex; // t0

in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    float a = texture(diffuseTex, v_uv).a;
    if (a <= 0.0)
        discard;
    o_color = vec4(0.0, 0.0, 0.0, a);
}
